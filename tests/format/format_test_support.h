#pragma once
// Shared by the formatting tests: the separator in force for one test, and the C library as an
// independent oracle, always through a "C" locale object so that the German run changes nothing.
#include "common/c_locale.h"
#include "common/separator_scope.h"

#include <cstdio>
#include <locale.h>
#include <string>

namespace tavrelo {

// The extended value nearest to a decimal text, read by the C library under the "C" locale.
inline long double NearestExtended(const char* decimal)
{
    return ReadWithCLocale(decimal).value;
}

// printf of one long double with a precision, under the "C" locale of this thread only.
inline std::string PrintfInCLocale(const char* format, int precision, long double value)
{
    const CLocaleScope scope;
    char buffer[6000];
    std::snprintf(buffer, sizeof buffer, format, precision, value);
    return buffer;
}

} // namespace tavrelo
