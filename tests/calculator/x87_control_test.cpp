// The x87 control word the calculator's extended arithmetic needs, restored from the state a
// thread Windows starts begins in (53-bit precision) and from a directed rounding.
#include "calc/degrees.h"
#include "calc/x87_control.h"

#include "common/bits.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace tavrelo;

namespace {

// Sets the control word for the test and puts the extended one back afterwards.
class X87ControlTest : public testing::Test {
protected:
    void TearDown() override { UseExtendedPrecision(); }

    static void Load(std::uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }
};

// 1 + 2^-60 needs the 64-bit significand; at 53 bits it comes out as 1.
long double OnePlusTiny()
{
    volatile long double one = 1.0L;
    volatile long double tiny = 0x1p-60L;
    return one + tiny;
}

TEST_F(X87ControlTest, RestoresExtendedPrecisionFromDoublePrecision)
{
    Load(0x027F); // what CreateThread hands a new thread
    ASSERT_EQ(X87ControlWord(), 0x027F);
    ASSERT_TRUE(SameBits(OnePlusTiny(), 1.0L)) << "53-bit precision did not take effect";
    UseExtendedPrecision();
    EXPECT_EQ(X87ControlWord(), 0x037F);
    EXPECT_TRUE(SameBits(OnePlusTiny(), 1.0L + 0x1p-60L));
}

TEST_F(X87ControlTest, RestoresRoundingToNearest)
{
    // 1 + 3/4 of the last place: toward zero it stays 1, to nearest it goes up.
    const auto sum = [] {
        volatile long double one = 1.0L;
        volatile long double part = 0x1.8p-64L;
        return one + part;
    };
    Load(0x0F7F); // 64 bits, rounding toward zero
    ASSERT_TRUE(SameBits(sum(), 1.0L)) << "rounding toward zero did not take effect";
    UseExtendedPrecision();
    EXPECT_EQ(X87ControlWord(), 0x037F);
    EXPECT_TRUE(SameBits(sum(), 1.0L + 0x1p-63L));
    // A tangent whose extended value lies next to a double's midpoint: see degrees_test.cpp.
    EXPECT_EQ(BitsOf(TanDeg(0x1.274b8585d9fep+6)), BitsOf(0x1.b942f65f986ffp+1));
}

} // namespace
