#pragma once
// The sketch's object for assistive tools: the standard object of its static control, which names
// it by its text, with the description of the sketch it shows, as the Linux window describes it.
#include <windows.h>

#include <string>

namespace tavrelo::win32 {

// The answer to WM_GETOBJECT for the client object of `sketch`, described by `description`; 0 for
// any other object, which the system then makes itself.
LRESULT AnswerSketchObject(HWND sketch, WPARAM wParam, LPARAM lParam, const std::wstring& description);

} // namespace tavrelo::win32
