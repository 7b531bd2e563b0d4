#pragma once
// Shared by the parsing tests: pasted megabytes, the separator in force for one test, and a
// reference reader for decimal texts that shares no code with the parser.
#include "common/c_locale.h"
#include "common/separator_scope.h"

#include <cstddef>
#include <string>

namespace tavrelo {

// A pasted megabyte of one character, and of the digits 1 to 9 over and over.
constexpr std::size_t kMegabyte = std::size_t { 1 } << 20;

inline std::string Megabyte(char c)
{
    return std::string(kMegabyte, c);
}

inline std::string MegabyteOfDigits()
{
    std::string digits;
    digits.reserve(kMegabyte);
    for (std::size_t i = 0; i < kMegabyte; ++i)
        digits += static_cast<char>('1' + i % 9);
    return digits;
}

} // namespace tavrelo
