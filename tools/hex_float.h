#pragma once
// Hexadecimal floating-point text for the replay tool, the same on every system: written by hand in
// the form the GNU C library's printf gives (%La for an extended value: the significand's top four
// bits before the point, "0x8p-3" for 1; %a for a double: "0x1p+0"), and read by strtold/strtod
// with '.' as the point whatever locale the process has set. Windows' C library writes %La in a
// form of its own and knows no per-thread locale of the POSIX kind.
#include <optional>
#include <string>

namespace tavrelo {

// Infinities as "inf" and "-inf"; a NaN as "nan" or "-nan" by its sign.
std::string HexFloatText(long double value);
std::string HexFloatText(double value);

// The whole text as one number (hexadecimal or decimal, "inf", "nan"), or nullopt when it is not.
std::optional<long double> ReadExtended(const std::string& text);
std::optional<double> ReadDouble(const std::string& text);

} // namespace tavrelo
