#pragma once
// A reference reader for decimal texts that shares no code with the parser: the C library's
// strtold, always through an explicit "C" locale object, so the process locale (German in the
// second run of the suite) cannot change its answer. Correctly rounded in every range.
#include <cerrno>
#include <cstdlib>
#include <locale.h>
#include <string>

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
