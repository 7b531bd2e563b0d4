#pragma once
// Writing numbers back into the fields. FormatFixed writes the decimal separator in force
// (LocaleDecimalSeparator, which the program reads again when the desktop's settings change), so
// the same value may come out with a comma now and a point later; FormatWidth always writes '.'.
// Neither consults the C library's locale.
#include <string>

namespace tavrelo {

// precision significant digits (2..18), digits decimals (0..18), with LocaleDecimalSeparator();
// exponent form ("1,2346E5") when the value needs more than precision integer digits;
// "INF", "-INF", "NAN"; never a minus sign on an all-zero text.
std::string FormatFixed(long double value, int precision, int digits);

// decimals decimals with '.', right-aligned with blanks to at least width characters;
// exponent form ("-5.0E+0039") from 2^120 up; "+Inf", "-Inf", "Nan"; the sign bit is kept (" -0.00").
std::string FormatWidth(long double value, int width, int decimals);

} // namespace tavrelo
