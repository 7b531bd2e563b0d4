// The Windows program: the main window, run until Esc or closing ends it.
#include "calc/x87_control.h"
#include "win32/Unit1.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // Every long double operation of the calculator with 64-bit significands, whatever the start
    // code left behind.
    tavrelo::UseExtendedPrecision();
    // The sketch's object for assistive tools is handed to them through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    tavrelo::win32::TForm1 form(instance, showCommand);
    return form.Run();
}
