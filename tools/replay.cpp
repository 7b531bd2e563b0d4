// tavrelo-replay: drives the miter calculator and its number functions from JSON Lines on standard
// input, one answer line per request line on standard output (see replay_session.h). Golden tests
// are written with it, and a reported case is reproduced with it.
#include "replay_session.h"

#include "calc/x87_control.h"

#include <iostream>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main()
{
    tavrelo::UseExtendedPrecision();
#ifdef _WIN32
    // Lines end in "\n" on every system: the answers are compared byte for byte.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    tavrelo::ReplaySession session;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::cout << session.Answer(line) << '\n';
        std::cout.flush(); // an interactive driver waits for each answer
    }
    return 0;
}
