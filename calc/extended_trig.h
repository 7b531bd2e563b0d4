#pragma once
// Sine, cosine and tangent of an extended argument, computed here rather than by the C library: the
// libraries of the two systems the program is built for differ in the last bits of sinl and
// friends (one reduces with the x87's own 66-bit pi, the other exactly), and the program has to
// give the same numbers on both. The argument is reduced exactly against 2/pi, the rest is worked
// out in pairs of extended values (about 120 bits), and the result is rounded once to extended.
// Needs the x87 unit at 64-bit precision (calc/x87_control.h).

namespace tavrelo {

// For |r| < 2^1024, which covers every angle a double in degrees gives; beyond it the answer is NaN.
// Infinities and NaNs give NaN.
long double SinExtended(long double r);
long double CosExtended(long double r);
long double TanExtended(long double r);

} // namespace tavrelo
