// tavrelo-replay: drives the miter calculator and its number functions from JSON Lines on standard
// input, one answer line per request line on standard output (see replay_session.h). Golden tests
// are written with it, and a reported case is reproduced with it.
#include "replay_session.h"

#include "calc/x87_control.h"

#include <iostream>
#include <string>

int main()
{
    tavrelo::UseExtendedPrecision();
    std::ios::sync_with_stdio(false);
    tavrelo::ReplaySession session;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::cout << session.Answer(line) << '\n';
        std::cout.flush(); // an interactive driver waits for each answer
    }
    return 0;
}
