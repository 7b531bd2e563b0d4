#include "calc/locale_separator.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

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
    // newlocale with "" resolves LC_ALL, LC_NUMERIC and LANG exactly as setlocale would, but
    // into a locale object of our own: the process's C locale stays as it is.
    char separator = '.';
    if (locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr))) {
        const char* radix = nl_langinfo_l(RADIXCHAR, user);
        if (radix != nullptr && std::strlen(radix) == 1)
            separator = radix[0];
        freelocale(user);
    }
    g_separator = separator;
}

void SetLocaleDecimalSeparator(char separator)
{
    g_separator = separator;
}

} // namespace tavrelo
