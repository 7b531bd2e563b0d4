// The replay tool's hexadecimal text: the GNU C library's %La and %a forms, written by hand so that
// every system writes the same bytes, and read back to the same bits.
#include "hex_float.h"

#include "common/bits.h"
#include "common/row_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

// One row serves both directions: the value must give exactly this text, and the text must read
// back to the value's bits.
struct ExtendedCase {
    const char* name;
    long double value;
    const char* text;
};

// The texts as glibc's printf("%La") writes them: the top four bits of the 64-bit significand
// before the point.
const ExtendedCase kExtendedCases[] = {
    { "One", 1.0L, "0x8p-3" },
    { "Half", 0.5L, "0x8p-4" },
    { "OneAndHalf", -1.5L, "-0xcp-3" },
    { "Pi", 0xc.90fdaa22168c235p-2L, "0xc.90fdaa22168c235p-2" },
    { "Tenth", 0.1L, "0xc.ccccccccccccccdp-7" },
    { "Zero", 0.0L, "0x0p+0" },
    { "MinusZero", -0.0L, "-0x0p+0" },
    { "Largest", std::numeric_limits<long double>::max(), "0xf.fffffffffffffffp+16380" },
    { "SmallestNormal", std::numeric_limits<long double>::min(), "0x8p-16385" },
    { "LargestDenormalPower", 0x1p-16383L, "0x4p-16385" },
    { "SmallestDenormal", std::numeric_limits<long double>::denorm_min(), "0x0.000000000000001p-16385" },
    { "Infinity", std::numeric_limits<long double>::infinity(), "inf" },
    { "MinusInfinity", -std::numeric_limits<long double>::infinity(), "-inf" },
};

class ExtendedTextTest : public testing::TestWithParam<ExtendedCase> { };

TEST_P(ExtendedTextTest, WritesAndReadsBack)
{
    const ExtendedCase& c = GetParam();
    EXPECT_EQ(HexFloatText(c.value), c.text);
    const std::optional<long double> read = ReadExtended(c.text);
    // Ends the test here if nothing was read, since dereferencing an empty optional below would be
    // undefined.
    ASSERT_TRUE(read.has_value());
    // Compares bits because == would take -0.0 for 0.0.
    EXPECT_EQ(BitsOf(*read), BitsOf(c.value));
}

INSTANTIATE_TEST_SUITE_P(Table, ExtendedTextTest, testing::ValuesIn(kExtendedCases), RowName());

struct DoubleCase {
    const char* name;
    double value;
    const char* text;
};

// A normal double has a 1 before the point, so 1.0 is 0x1p+0 where the extended form is 0x8p-3.
// Below the smallest normal the leading digit is 0 and the exponent stays at -1022: 0x1.8p-1070 is
// 1.5 * 2^-48 * 2^-1022, which puts the 1 in the twelfth place after the point and the 8 in the
// thirteenth.
const DoubleCase kDoubleCases[] = {
    { "One", 1.0, "0x1p+0" },
    { "MinusHalf", -0.5, "-0x1p-1" },
    { "Tenth", 0.1, "0x1.999999999999ap-4" },
    { "Zero", 0.0, "0x0p+0" },
    { "MinusZero", -0.0, "-0x0p+0" },
    { "SmallestNormal", 0x1p-1022, "0x1p-1022" },
    { "SmallestDenormal", 0x1p-1074, "0x0.0000000000001p-1022" },
    { "Denormal", 0x1.8p-1070, "0x0.0000000000018p-1022" },
    { "Largest", std::numeric_limits<double>::max(), "0x1.fffffffffffffp+1023" },
    { "Infinity", std::numeric_limits<double>::infinity(), "inf" },
};

class DoubleTextTest : public testing::TestWithParam<DoubleCase> { };

TEST_P(DoubleTextTest, WritesAndReadsBack)
{
    const DoubleCase& c = GetParam();
    // The argument's type picks the form: double here, long double in the table above.
    EXPECT_EQ(HexFloatText(c.value), c.text);
    const std::optional<double> read = ReadDouble(c.text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(BitsOf(*read), BitsOf(c.value));
}

INSTANTIATE_TEST_SUITE_P(Table, DoubleTextTest, testing::ValuesIn(kDoubleCases), RowName());

TEST(HexFloatText, EveryExtendedValueReadsBackToItsBits)
{
    // Random finite values of every exponent: a reader of only double precision fails at once.
    std::mt19937_64 random(20260);
    for (int i = 0; i < 20000; ++i) {
        // The remainder runs from 0 to 0x7ffe, which leaves out 0x7fff, the exponent of infinities
        // and NaNs.
        const auto exponent = static_cast<std::uint16_t>(random() % 0x7fff);
        std::uint64_t significand = random();
        // The 80-bit format stores the leading 1 of the significand. With a nonzero exponent that
        // bit must be set, or the bits are no valid number.
        if (exponent != 0)
            significand |= std::uint64_t { 1 } << 63;
        const long double value = ExtendedFromBits((random() & 1) != 0, exponent, significand);
        const std::string text = HexFloatText(value);
        const std::optional<long double> read = ReadExtended(text);
        ASSERT_TRUE(read.has_value()) << text;
        // ASSERT rather than EXPECT ends the loop at the first bad value, with its text in the
        // message.
        ASSERT_EQ(BitsOf(*read), BitsOf(value)) << text;
    }
}

TEST(HexFloatText, RefusesTextThatIsNotOneNumber)
{
    // In order: no text, a trailing blank, a decimal comma, letters after a complete number, and
    // an exponent with no digits before it.
    for (const char* text : { "", "0x1p+0 ", "1,5", "0x1.8p+0junk", "p+0" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadExtended(text).has_value());
        EXPECT_FALSE(ReadDouble(text).has_value());
    }
    // Plain decimal text is accepted as well.
    EXPECT_EQ(BitsOf(*ReadDouble("1.5")), BitsOf(1.5));
}

} // namespace
