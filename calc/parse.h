#pragma once
// Reading the numbers the user types. Nothing here consults the C library's locale; the only
// locale input is LocaleDecimalSeparator() (calc/locale_separator.h).
//
// Error positions count characters (bytes) from 1: 0 means the whole text was accepted,
// otherwise the position of the first character that does not fit, or length + 1 when the
// text ends where the form still needs a character. The empty text gives 1.
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrelo {

struct StrictRealResult {
    long double value = 0.0L; // x87 extended; with errorPosition != 0: the mantissa digits
                              // read before the rejected character, as a whole number
    std::int32_t errorPosition = 0;
};

struct StrictIntegerResult {
    std::int32_t value = 0; // meaningless when errorPosition != 0
    std::int32_t errorPosition = 0;
};

// Angle fields: blanks, sign, digits with '.', optional exponent; nothing may follow.
// Throws EOverflow when the mantissa or the value exceeds the extended range.
StrictRealResult ParseStrictReal(std::string_view text);

// Corner count: decimal or hexadecimal ($, x, X, 0x, 0X) 32-bit integer. Never throws.
StrictIntegerResult ParseStrictInteger(std::string_view text);

// Frieze width, written with LocaleDecimalSeparator(). Throws EConvertError
// ("'<text>' ist kein gültiger Gleitkommawert") for any text that is not such a number.
long double ParseLocaleReal(std::string_view text);

// The text with the first occurrence of pattern replaced; unchanged when pattern is empty or absent.
std::string ReplaceFirst(std::string_view text, std::string_view pattern, std::string_view replacement);

} // namespace tavrelo
