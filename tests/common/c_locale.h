#pragma once
// The C library as a reference reader of decimal texts that shares no code with ours: always
// through an explicit "C" locale object, so the process locale (German in the second run of the
// suites) cannot change its answer.
#include <cerrno>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace tavrelo {

inline locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

struct OracleResult {
    long double value = 0.0L;
    bool rangeError = false; // overflow to infinity, or a result below the subnormal range
    bool consumedAll = false; // the whole text was one number
};

// strtold under the "C" locale: correctly rounded in every range.
inline OracleResult ReadWithCLocale(const std::string& text)
{
    OracleResult result;
    char* end = nullptr;
    errno = 0;
    result.value = strtold_l(text.c_str(), &end, CLocale());
    result.rangeError = errno == ERANGE;
    result.consumedAll = end == text.c_str() + text.size();
    return result;
}

} // namespace tavrelo
