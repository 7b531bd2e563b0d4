#pragma once
// Shared by the formatting tests: the separator in force for one test, and the C library as an
// independent oracle, always through a "C" locale object so that the German run changes nothing.
#include "calc/locale_separator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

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

inline locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The extended value nearest to a decimal text, read by the C library under the "C" locale.
inline long double NearestExtended(const char* decimal)
{
    return strtold_l(decimal, nullptr, CLocale());
}

// printf of one long double with a precision, under the "C" locale of this thread only.
inline std::string PrintfInCLocale(const char* format, int precision, long double value)
{
    const locale_t previous = uselocale(CLocale());
    char buffer[6000];
    std::snprintf(buffer, sizeof buffer, format, precision, value);
    uselocale(previous);
    return buffer;
}

// Names parameterised tests after the `name` member of their rows.
struct RowName {
    template <typename Row> std::string operator()(const testing::TestParamInfo<Row>& row) const
    {
        return row.param.name;
    }
};
