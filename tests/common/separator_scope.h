#pragma once
// The decimal separator in force for one test.
#include "calc/locale_separator.h"

namespace tavrelo {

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

} // namespace tavrelo
