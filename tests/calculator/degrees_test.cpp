// Sine, cosine and tangent in degrees: one rounding to double of an extended result.
#include "calc/degrees.h"

#include "common/bits.h"
#include "common/row_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name
struct DegreeCase {
    const char* name;
    double (*function)(double);
    double x;
    double expected;
};

// Where the exact result is a simple number, the extended error (below 2^-63 relative) must vanish in
// the rounding to double. The 90-degree rows come from the extended pi lying above pi: with
// pi = 0x3.243F6A8885A308D313198A2E0370734... and the constant C90FDAA22168C235 * 2^-62, the angle
// 90 degrees lands eps = 0x1.d9cceba3f91f2p-66 (rounded) beyond pi/2, so cos gives -eps and tan -1/eps
// (both worked out with exact rational arithmetic, not with these functions).
const DegreeCase kDegreeCases[] = {
    { "SinOfZero", SinDeg, 0.0, 0.0 },
    { "SinOf30", SinDeg, 30.0, 0.5 },
    { "SinOfMinus30", SinDeg, -30.0, -0.5 },
    { "SinOf90", SinDeg, 90.0, 1.0 },
    { "SinOf270", SinDeg, 270.0, -1.0 },
    { "CosOfZero", CosDeg, 0.0, 1.0 },
    { "CosOf60", CosDeg, 60.0, 0.5 },
    { "CosOf120IsExactlyMinusHalf", CosDeg, 120.0, -0.5 },
    { "CosOf180", CosDeg, 180.0, -1.0 },
    { "CosOf90IsMinusEps", CosDeg, 90.0, -0x1.d9cceba3f91f2p-66 },
    { "TanOf45", TanDeg, 45.0, 1.0 },
    { "TanOf60IsRootThree", TanDeg, 60.0, 0x1.bb67ae8584caap+0 },
    { "TanOf90IsFiniteAndHuge", TanDeg, 90.0, -0x1.14a3c09b557b4p+65 },
    // |x / 180 * pi| >= 2^63: sine and cosine give 0.
    { "SinBeyondReductionLimit", SinDeg, 1e300, 0.0 },
    { "CosBeyondReductionLimit", CosDeg, -1e300, 0.0 },
    { "SinOfInfinity", SinDeg, std::numeric_limits<double>::infinity(), 0.0 },
    { "CosOfMinusInfinity", CosDeg, -std::numeric_limits<double>::infinity(), 0.0 },
    // The extended result lies within an ulp of a double's rounding midpoint, so a last-bit error in
    // it moves the double: rows where a C library's sinl, cosl or tanl is one ulp off. The expected
    // values are the correctly rounded extended results, rounded to double, worked out with exact
    // rational arithmetic (pi and the series to 700 bits), not with these functions.
    { "SinNearMidpointA", SinDeg, -0x1.62299289ba72p+7, -0x1.a1247637ef97fp-5 },
    { "SinNearMidpointB", SinDeg, -0x1.6557c1e472b4fp+9, 0x1.7b5fe72778e1dp-4 },
    { "CosNearMidpointA", CosDeg, -0x1.05a1c22b4503bp+8, -0x1.2a0d13814c14fp-3 },
    { "CosNearMidpointB", CosDeg, 0x1.6a1402e364ee8p+6, -0x1.29208864f9866p-7 },
    { "TanNearMidpointA", TanDeg, -0x1.ba54d2789b3p+8, -0x1.db4fd9fe6a8fap+2 },
    { "TanNearMidpointB", TanDeg, 0x1.274b8585d9fep+6, 0x1.b942f65f986ffp+1 },
    // Large angles, where a reduction with a pi of 66 bits (the x87's own) loses every bit.
    { "SinOfTenBillion", SinDeg, 1e10, -0x1.f838b8c80f285p-1 },
    { "CosOfTenBillion", CosDeg, 1e10, 0x1.63a1a7e0f2293p-3 },
    { "TanOfTenBillion", TanDeg, 1e10, -0x1.6af648052c0d0p+2 },
    { "TanOfOneTrillion", TanDeg, 1e12, -0x1.6af647ffd71b4p+2 },
    { "SinOf1e20", SinDeg, 1e20, -0x1.eff9ef46d87c1p-1 },
    { "CosOfMinus1e20", CosDeg, -1e20, 0x1.fc5aaffaa564cp-3 },
    { "TanOf1e300", TanDeg, 1e300, -0x1.83f804371ef32p-1 },
    { "TanOfLowestDouble", TanDeg, -0x1.fffffffffffffp+1023, -0x1.5c1be585e9316p+0 },
};

class DegreeTest : public testing::TestWithParam<DegreeCase> { };

TEST_P(DegreeTest, RoundsTheExtendedResultOnce)
{
    const DegreeCase& c = GetParam();
    const double result = c.function(c.x);
    EXPECT_EQ(BitsOf(result), BitsOf(c.expected)) << HexOf(result) << " expected " << HexOf(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DegreeTest, testing::ValuesIn(kDegreeCases), RowName());

TEST(DegreeLimit, SineAndCosineStopAtTwoToThe63Radians)
{
    // 2^63 radians in degrees, found from the extended pi the functions use; the doubles on either
    // side of that point fall on either side of the limit.
    constexpr long double kPi = 0xc.90fdaa22168c235p-2L;
    const double limit = static_cast<double>(0x1p63L / kPi * 180.0L);
    const double inside = std::nextafter(limit, 0.0);
    const double outside = std::nextafter(limit, std::numeric_limits<double>::infinity());
    ASSERT_LT(static_cast<long double>(inside) / 180.0L * kPi, 0x1p63L);
    ASSERT_GE(static_cast<long double>(outside) / 180.0L * kPi, 0x1p63L);
    EXPECT_NE(SinDeg(inside), 0.0);
    EXPECT_NE(CosDeg(inside), 0.0);
    EXPECT_EQ(BitsOf(SinDeg(outside)), BitsOf(0.0));
    EXPECT_EQ(BitsOf(CosDeg(outside)), BitsOf(0.0));
    EXPECT_EQ(BitsOf(SinDeg(-outside)), BitsOf(0.0));
}

TEST(DegreeSymmetry, OddAndEvenForEveryWholeDegree)
{
    // Negating x negates r exactly, so sine and tangent are odd and cosine even, bit for bit.
    for (int degrees = 1; degrees <= 360; ++degrees) {
        SCOPED_TRACE(degrees);
        const double x = degrees;
        EXPECT_EQ(BitsOf(SinDeg(-x)), BitsOf(-SinDeg(x)));
        EXPECT_EQ(BitsOf(CosDeg(-x)), BitsOf(CosDeg(x)));
        EXPECT_EQ(BitsOf(TanDeg(-x)), BitsOf(-TanDeg(x)));
    }
}

TEST(DegreeRange, TangentIsPositiveAndFiniteOnTheMiterRange)
{
    // The length difference divides by TanDeg(m) for every m in (0, 90]: it must be a finite
    // positive number there except at 90, where it is the huge value of the table, and for the very
    // smallest angles, whose tangent rounds to 0.
    for (double m = 0.25; m < 90.0; m += 0.25) {
        SCOPED_TRACE(m);
        const double t = TanDeg(m);
        EXPECT_TRUE(std::isfinite(t));
        EXPECT_GT(t, 0.0);
    }
    EXPECT_EQ(BitsOf(TanDeg(1e-322)), BitsOf(0.0));
    EXPECT_GT(TanDeg(1.5e-322), 0.0);
}
}
