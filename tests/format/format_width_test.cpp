// FormatWidth: the miter angle computed from the corner angle, and the rest of its range.
#include "calc/format.h"

#include "common/bits.h"
#include "common/row_name.h"
#include "format_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

struct WidthRow {
    const char* name;
    long double value;
    const char* text; // width 6, 2 decimals
};

const long double kInfinity = std::numeric_limits<long double>::infinity();

// Exact ties go away from zero; a negative value keeps its minus sign even where it rounds to zero.
const WidthRow kWidthRows[] = {
    { "FortyFive", 45.0, " 45.00" },
    { "Sixty", 60.0, " 60.00" },
    { "TwentyTwoPointFive", 22.5, " 22.50" },
    { "MiterOfSevenCorners", 64.28571428571429, " 64.29" },
    { "Half", 0.5, "  0.50" },
    { "Zero", 0.0, "  0.00" },
    { "NegativeZero", -0.0, " -0.00" },
    { "NegativeOneThousandth", -0.001, " -0.00" },
    { "NegativeTenToTheMinus300", -1e-300, " -0.00" },
    { "NegativeFiveThousandths", -0.005, " -0.01" },
    { "NegativeFive", -5.0, " -5.00" },
    { "NegativeMiterOfSevenCorners", -64.28571428571429, "-64.29" },
    { "FullWidth", 123.456, "123.46" },
    { "EighthIsTie", 0.125, "  0.13" },
    { "NegativeEighthIsTie", -0.125, " -0.13" },
    { "ThreeEighthsIsTie", 0.375, "  0.38" },
    { "TwentyTwoAndFiveEighths", 22.625, " 22.63" },
    // 0.015 = 0.01499999999999999944... lies less than half a unit of the 17th decimal below the
    // tie: its image reaches the tie and goes up, unlike the fixed form's 0,01.
    { "BelowTieOfSecondDecimalSmall", 0.015, "  0.02" },
    { "NegativeBelowTieOfSecondDecimalSmall", -0.015, " -0.02" },
    { "BelowTieOfThirdDecimal", 0.155, "  0.16" },
    { "FarBelowTie", 2.675, "  2.67" },
    { "FarBelowTieOfOne", 1.005, "  1.00" },
    { "CarryIntoThirdIntegerDigit", 99.999, "100.00" },
    { "LongerThanWidth", 12345.678, "12345.68" }, // never cut to the width
    { "SevenDigits", 1234567.0, "1234567.00" },
    { "TenToTheTwenty", 1e20, "100000000000000000000.00" },
    // The double of 1e36 is 1000000000000000042420637374017961984; the image keeps 19 digits.
    { "TenToTheThirtySix", 1e36, "1000000000000000042000000000000000000.00" },
    { "TwoToThe120", 0x1p120L, " 1.3E+0036" },
    { "FiveTimesTenToThe39", 5e39, " 5.0E+0039" },
    { "NegativeFiveTimesTenToThe39", -5e39, "-5.0E+0039" },
    { "PositiveInfinity", kInfinity, "  +Inf" },
    { "NegativeInfinity", -kInfinity, "  -Inf" },
    { "NotANumber", std::numeric_limits<long double>::quiet_NaN(), "   Nan" },
};

class FormatWidthTable : public testing::TestWithParam<WidthRow> { };

TEST_P(FormatWidthTable, WidthSixTwoDecimals)
{
    const WidthRow& row = GetParam();
    EXPECT_EQ(FormatWidth(row.value, 6, 2), row.text);
}

INSTANTIATE_TEST_SUITE_P(Examples, FormatWidthTable, testing::ValuesIn(kWidthRows), RowName());

TEST(FormatWidthTable, BelowRowsLieBelowTheirDecimals)
{
    for (const char* decimal : { "0.015", "0.155", "2.675", "1.005" }) {
        SCOPED_TRACE(decimal);
        const double value = static_cast<double>(NearestExtended(decimal));
        EXPECT_LT(static_cast<long double>(value), NearestExtended(decimal));
    }
    // 0.015 lies less than half a unit of the 17th decimal below the tie, 2.675 more.
    EXPECT_GT(static_cast<long double>(0.015), NearestExtended("0.014999999999999995"));
    EXPECT_LT(static_cast<long double>(2.675), NearestExtended("2.674999999999999995"));
}

// The image of a value from 10^18 up is a whole multiple of 10^(k - 17); exact ties go to even.
// All these integers are below 2^64 and exact in extended precision.
TEST(FormatWidthImage, ExactTiesOfTheImageGoToEven)
{
    struct Case {
        long double value;
        const char* text;
    };
    const Case cases[] = {
        // k = 18: units of 10.
        { 10000000000000000005.0L, "10000000000000000000.00" },
        { 10000000000000000015.0L, "10000000000000000020.00" },
        { 10000000000000000025.0L, "10000000000000000020.00" },
        { 10000000000000000026.0L, "10000000000000000030.00" },
        { 15999999999999999995.0L, "16000000000000000000.00" },
        { 15999999999999999985.0L, "15999999999999999980.00" },
        // 2^64 > m >= 16 * 10^18: one more than floor(63 * 19728 / 65536) = 18, units of 100.
        { 17000000000000000050.0L, "17000000000000000000.00" },
        { 17000000000000000150.0L, "17000000000000000200.00" },
        { -17000000000000000150.0L, "-17000000000000000200.00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatWidth(c.value, 6, 2), c.text);
    }
}

// The image is rounded again, half up, to the decimals; where the image is coarser, zeros follow.
TEST(FormatWidthImage, DecimalsBeyondTheImageAreZeros)
{
    // 0.1 = 0.1000000000000000055511...: image 0.10000000000000001.
    EXPECT_EQ(FormatWidth(0.1, 0, 17), "0.10000000000000001");
    EXPECT_EQ(FormatWidth(0.1, 0, 20), "0.10000000000000001000");
    EXPECT_EQ(FormatWidth(0.1, 0, 16), "0.1000000000000000");
    // 12345.678 = 12345.67799999999988358...: k = 3, the image has 14 decimals, 12345.67799999999988.
    EXPECT_EQ(FormatWidth(12345.678, 0, 15), "12345.677999999999880");
    EXPECT_EQ(FormatWidth(12345.678, 0, 13), "12345.6779999999999");
    EXPECT_EQ(FormatWidth(1e20, 0, 0), "100000000000000000000");
}

TEST(FormatWidthImage, NoDecimals)
{
    EXPECT_EQ(FormatWidth(2.5, 6, 0), "     3");
    EXPECT_EQ(FormatWidth(-2.5, 6, 0), "    -3");
    EXPECT_EQ(FormatWidth(-0.0, 6, 0), "    -0");
    EXPECT_EQ(FormatWidth(0.4, 0, 0), "0");
    EXPECT_EQ(FormatWidth(-0.4, 0, 0), "-0");
    EXPECT_EQ(FormatWidth(9.5, 1, 0), "10");
}

// In the exponent form the width decides the significant digits: width - 8, from 2 to 18.
TEST(FormatWidthExponentForm, SignificantDigitsFollowTheWidth)
{
    struct Case {
        int width;
        const char* text;
    };
    // 2^120 = 1329227995784915872903807060280344576, image 132922799578491587 * 10^19.
    const Case cases[] = {
        { 0, " 1.3E+0036" },
        { 10, " 1.3E+0036" },
        { 11, " 1.33E+0036" },
        { 12, " 1.329E+0036" },
        { 20, " 1.32922799578E+0036" },
        { 26, " 1.32922799578491587E+0036" },
        { 30, "     1.32922799578491587E+0036" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(FormatWidth(0x1p120L, c.width, 2), c.text);
    }
}

TEST(FormatWidthExponentForm, CarryAndExtremes)
{
    // 9.96e36 = 9959999999999999554774707017921593344 rounds up to 10.
    EXPECT_EQ(FormatWidth(9.96e36, 6, 2), " 1.0E+0037");
    EXPECT_EQ(FormatWidth(std::numeric_limits<long double>::max(), 6, 2), " 1.2E+4932");
    EXPECT_EQ(FormatWidth(-std::numeric_limits<long double>::max(), 6, 2), "-1.2E+4932");
    EXPECT_EQ(FormatWidth(std::numeric_limits<double>::max(), 6, 2), " 1.8E+0308");
    // The largest extended value below 2^120 stays in the fixed form.
    EXPECT_EQ(FormatWidth(0x1p120L - 0x1p56L, 6, 2), "1329227995784915873000000000000000000.00");
}

// The longest text for the calculator's arguments: negative, 37 integer digits, 2 decimals.
TEST(FormatWidthExtremes, LongestText)
{
    // 2^120 - 2^56 = 1329227995784915872831749466242416640.
    const std::string extended = FormatWidth(-(0x1p120L - 0x1p56L), 6, 2);
    EXPECT_EQ(extended, "-1329227995784915873000000000000000000.00");
    EXPECT_EQ(extended.size(), 41u);
    // The largest double below 2^120: 1329227995784915725329854470603931648.
    EXPECT_EQ(FormatWidth(-(0x1p120 - 0x1p67), 6, 2), "-1329227995784915725000000000000000000.00");
}

TEST(FormatWidthExtremes, SmallestValues)
{
    const long double smallest = std::numeric_limits<long double>::denorm_min();
    EXPECT_EQ(FormatWidth(smallest, 6, 2), "  0.00");
    EXPECT_EQ(FormatWidth(-smallest, 6, 2), " -0.00");
    EXPECT_EQ(FormatWidth(smallest, 0, 17), "0.00000000000000000");
    // Half a unit of the 17th decimal: 5e-18 (double, above 5e-18) goes to 1e-17.
    EXPECT_EQ(FormatWidth(5e-18, 0, 17), "0.00000000000000001");
    EXPECT_EQ(FormatWidth(4.9e-18, 0, 17), "0.00000000000000000");
}

TEST(FormatWidthArguments, SpecialTextsArePaddedToTheWidth)
{
    EXPECT_EQ(FormatWidth(kInfinity, 0, 2), "+Inf");
    EXPECT_EQ(FormatWidth(-kInfinity, 10, 2), "      -Inf");
    EXPECT_EQ(FormatWidth(std::numeric_limits<long double>::quiet_NaN(), 2, 2), "Nan");
    EXPECT_EQ(FormatWidth(-std::numeric_limits<long double>::quiet_NaN(), 6, 2), "   Nan");
}

TEST(FormatWidthArguments, WidthUpTo255)
{
    const std::string text = FormatWidth(45.0, 255, 2);
    EXPECT_EQ(text, std::string(250, ' ') + "45.00");
    EXPECT_EQ(FormatWidth(45.0, 1000, 2), text); // beyond the range: taken as 255
    EXPECT_EQ(FormatWidth(45.0, -4, 2), "45.00");
    EXPECT_EQ(FormatWidth(45.0, 6, -2), "    45");
}

} // namespace
