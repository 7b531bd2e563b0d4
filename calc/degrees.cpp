#include "calc/degrees.h"

#include "calc/extended_trig.h"

#include <cmath>

namespace tavrelo {

namespace {
// The extended value nearest to pi: significand C90FDAA22168C235 (hex), exponent 1.
constexpr long double kPi = 0xc.90fdaa22168c235p-2L;
// 2^63: beyond it the x87 reduction gives up, and sine and cosine are taken as 0, as they always were.
constexpr long double kReductionLimit = 0x1p63L;

long double Radians(double x)
{
    return static_cast<long double>(x) / 180.0L * kPi;
}
}

double SinDeg(double x)
{
    const long double r = Radians(x);
    if (std::fabs(r) >= kReductionLimit)
        return 0.0;
    return static_cast<double>(SinExtended(r));
}

double CosDeg(double x)
{
    const long double r = Radians(x);
    if (std::fabs(r) >= kReductionLimit)
        return 0.0;
    return static_cast<double>(CosExtended(r));
}

double TanDeg(double x)
{
    return static_cast<double>(TanExtended(Radians(x)));
}

} // namespace tavrelo
