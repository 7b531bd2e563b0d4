#pragma once
// The C library as a reference reader of decimal texts that shares no code with ours: always
// through an explicit "C" locale object, so the process locale (German in the second run of the
// suites) cannot change its answer.
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace tavrelo {

// The "C" locale for the calling thread while the object lives. Windows has no locale objects of
// this kind: there the thread gets a locale of its own, set to "C" and back.
class CLocaleScope {
public:
#ifdef _WIN32
    CLocaleScope()
        : m_perThread(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE))
        , m_previous(std::setlocale(LC_ALL, nullptr))
    {
        std::setlocale(LC_ALL, "C");
    }
    ~CLocaleScope()
    {
        std::setlocale(LC_ALL, m_previous.c_str());
        _configthreadlocale(m_perThread);
    }
#else
    CLocaleScope()
        : m_previous(uselocale(CLocale()))
    {
    }
    ~CLocaleScope()
    {
        uselocale(m_previous);
    }
    static locale_t CLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
#endif
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
#ifdef _WIN32
    int m_perThread;
    std::string m_previous;
#else
    locale_t m_previous;
#endif
};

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
    const CLocaleScope scope;
    result.value = std::strtold(text.c_str(), &end);
    result.rangeError = errno == ERANGE;
    result.consumedAll = end == text.c_str() + text.size();
    return result;
}

} // namespace tavrelo
