#pragma once
// Sine, cosine and tangent of an angle in degrees, evaluated in x87 extended precision and
// rounded once to double. r = x / 180 * pi with pi the extended constant nearest to pi.

namespace tavrelo {

double SinDeg(double x); // 0 when |r| >= 2^63
double CosDeg(double x); // 0 when |r| >= 2^63
double TanDeg(double x);

} // namespace tavrelo
