#pragma once
// What the two formatter fuzzers share: reporting a violated property with the input that caused
// it (the value's 10 bytes, as the fuzzer reads them back), and a digit test without the locale.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tavrelo {

[[noreturn]] inline void FailFormat(
    const char* function, const char* what, long double value, int first, int second, const std::string& text)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &value, sizeof bytes);
    std::fprintf(stderr, "%s(", function);
    for (unsigned char b : bytes)
        std::fprintf(stderr, "%02x", b);
    std::fprintf(stderr, ", %d, %d) = \"%s\": %s\n", first, second, text.c_str(), what);
    std::abort();
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace tavrelo
