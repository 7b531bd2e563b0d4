#pragma once
// Shared by the parsing tests: the separator in force for one test, and a reference reader for
// decimal texts that shares no code with the parser.
#include "calc/locale_separator.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <locale.h>
#include <string>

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

// Sets LocaleDecimalSeparator() for the lifetime of the object and restores the previous one.
class SeparatorScope {
public:
    explicit SeparatorScope(char separator)
        : m_previous(LocaleDecimalSeparator())
    {
        SetLocaleDecimalSeparator(separator);
    }
    ~SeparatorScope() { SetLocaleDecimalSeparator(m_previous); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    char m_previous;
};

// The C library's strtold, always through an explicit "C" locale object, so the process locale
// (German in the second run of the suite) cannot change its answer. Correctly rounded in every
// range.

struct OracleResult {
    long double value = 0.0L;
    bool rangeError = false; // overflow to infinity, or a result below the subnormal range
    bool consumedAll = false; // the whole text was one number
};

inline OracleResult ReadWithCLocale(const std::string& text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    OracleResult result;
    char* end = nullptr;
    errno = 0;
    result.value = strtold_l(text.c_str(), &end, cLocale);
    result.rangeError = errno == ERANGE;
    result.consumedAll = end == text.c_str() + text.size();
    return result;
}
