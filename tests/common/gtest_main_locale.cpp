// GoogleTest main that can first switch the C library's locale, as the window's toolkit does at
// start: with TAVRELO_TEST_C_LOCALE=de_DE.UTF-8 the whole suite runs under a comma locale, and
// fails at once when that locale is not installed (a silent fallback would prove nothing).
#include "calc/x87_control.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    tavrelo::UseExtendedPrecision(); // as the program itself does, whatever started the process
    if (const char* wanted = std::getenv("TAVRELO_TEST_C_LOCALE")) {
        if (std::setlocale(LC_ALL, wanted) == nullptr) {
            std::fprintf(stderr, "locale %s is not installed\n", wanted);
            return 2;
        }
        const char* point = std::localeconv()->decimal_point;
        if (std::strcmp(point, ",") != 0) {
            std::fprintf(stderr, "locale %s has decimal point '%s', expected ','\n", wanted, point);
            return 2;
        }
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
