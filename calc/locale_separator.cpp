#include "calc/locale_separator.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#endif

namespace tavrelo {

namespace {
char g_separator = '.';
}

char LocaleDecimalSeparator()
{
    return g_separator;
}

void ReadLocaleDecimalSeparator()
{
    char separator = '.';
#ifdef _WIN32
    // The user's regional setting; the C library's locale plays no part in a Windows program.
    wchar_t decimal[4] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 4) == 2 && decimal[0] < 0x80)
        separator = static_cast<char>(decimal[0]);
#else
    // newlocale with "" resolves LC_ALL, LC_NUMERIC and LANG exactly as setlocale would, but
    // into a locale object of our own: the process's C locale stays as it is.
    if (locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr))) {
        const char* radix = nl_langinfo_l(RADIXCHAR, user);
        if (radix != nullptr && std::strlen(radix) == 1)
            separator = radix[0];
        freelocale(user);
    }
#endif
    g_separator = separator;
}

void SetLocaleDecimalSeparator(char separator)
{
    g_separator = separator;
}

} // namespace tavrelo
