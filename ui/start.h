#pragma once
// The program's main routine, kept apart from main() so that a test can start the program
// exactly as a user does and watch it from inside.
#include <functional>

namespace tavrelo {

class TForm1;

// Reads the user's decimal separator, creates the application object (title from the program
// file's name, icon from the picture's pixels the build stores at every size), creates and shows
// the main window, and runs the message loop until the program is asked to end. Returns the exit
// code, 0. `shown`, when given, runs once the window is shown and before the loop starts; `ended`
// once the loop has ended, while the window still exists.
int RunTavrelo(int& argc, char** argv, const std::function<void(TForm1&)>& shown = {},
    const std::function<void(TForm1&)>& ended = {});

} // namespace tavrelo
