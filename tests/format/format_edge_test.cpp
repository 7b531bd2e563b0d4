// Where the two formatters differ, and what the fields show at the edges of each.
#include "calc/format.h"

#include "common/bits.h"
#include "common/row_name.h"
#include "format_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

TEST(FormatEdges, FixedTextNeverShowsMinusOnZeroWhileWidthKeepsTheSign)
{
    SeparatorScope comma(',');
    EXPECT_EQ(FormatFixed(-0.04, 5, 1), "0,0");
    EXPECT_EQ(FormatFixed(-0.05, 5, 1), "-0,1");
    EXPECT_EQ(FormatFixed(-0.004, 5, 2), "0,00");
    EXPECT_EQ(FormatFixed(-1e-300, 6, 1), "0,0");
    EXPECT_EQ(FormatFixed(-0.0, 5, 0), "0");
    EXPECT_EQ(FormatWidth(-0.001, 6, 2), " -0.00");
    EXPECT_EQ(FormatWidth(-1e-300, 6, 2), " -0.00");
    EXPECT_EQ(FormatWidth(-0.0, 6, 0), "    -0");
}

TEST(FormatEdges, FiveSignificantDigitsUsedUp)
{
    SeparatorScope comma(',');
    EXPECT_EQ(FormatFixed(99999.4, 5, 1), "99999,0");
    EXPECT_EQ(FormatFixed(99999.94, 5, 1), "1E5");
    EXPECT_EQ(FormatFixed(100000.0, 5, 1), "1E5");
    EXPECT_EQ(FormatFixed(99999.5, 5, 1), "1E5");
    EXPECT_EQ(FormatFixed(99999.49, 5, 1), "99999,0");
}

TEST(FormatEdges, SixIntegerDigitsStayFixedAtPrecisionSix)
{
    SeparatorScope comma(',');
    EXPECT_EQ(FormatFixed(99999.96, 6, 1), "100000,0");
    EXPECT_EQ(FormatFixed(999999.96, 6, 1), "1E6");
    EXPECT_EQ(FormatFixed(123456.7, 6, 1), "123457,0");
    EXPECT_EQ(FormatFixed(999999.4, 6, 1), "999999,0");
}

TEST(FormatEdges, ExponentFormsDiffer)
{
    SeparatorScope comma(',');
    EXPECT_EQ(FormatFixed(1234567.0, 6, 1), "1,23457E6");
    EXPECT_EQ(FormatFixed(5e39, 5, 2), "5E39");
    EXPECT_EQ(FormatWidth(5e39, 6, 2), " 5.0E+0039");
    EXPECT_EQ(FormatWidth(1234567.0, 6, 2), "1234567.00");
}

TEST(FormatEdges, ExactTiesGoAwayFromZero)
{
    SeparatorScope comma(',');
    EXPECT_EQ(FormatFixed(0.125, 5, 2), "0,13");
    EXPECT_EQ(FormatWidth(0.125, 6, 2), "  0.13");
    EXPECT_EQ(FormatFixed(0.25, 5, 1), "0,3");
    EXPECT_EQ(FormatFixed(-0.125, 5, 2), "-0,13");
    EXPECT_EQ(FormatWidth(-0.125, 6, 2), " -0.13");
    EXPECT_EQ(FormatFixed(0.375, 5, 2), "0,38");
    EXPECT_EQ(FormatWidth(0.375, 6, 2), "  0.38");
    EXPECT_EQ(FormatWidth(22.625, 6, 2), " 22.63");
}

TEST(FormatEdges, DoubleBelowTieOfSecondDecimal)
{
    SeparatorScope comma(',');
    // 0.015 = 0.01499999999999999944...: 0.56e-18 below the tie, under half a unit of 1e-17.
    EXPECT_EQ(FormatFixed(0.015, 5, 2), "0,01");
    EXPECT_EQ(FormatWidth(0.015, 6, 2), "  0.02");
    // 2.675 = 2.67499999999999982236...: far below the tie, down in both.
    EXPECT_EQ(FormatFixed(2.675, 5, 2), "2,67");
    EXPECT_EQ(FormatWidth(2.675, 6, 2), "  2.67");
    // The mirror image under a minus sign.
    EXPECT_EQ(FormatFixed(-0.015, 5, 2), "-0,01");
    EXPECT_EQ(FormatWidth(-0.015, 6, 2), " -0.02");
}

TEST(FormatEdges, SeparatorIsReadAtEachCall)
{
    {
        SeparatorScope comma(',');
        EXPECT_EQ(FormatFixed(45.0, 5, 2), "45,00");
        EXPECT_EQ(FormatFixed(123456.7, 5, 1), "1,2346E5");
        EXPECT_EQ(FormatWidth(45.0, 6, 2), " 45.00");
    }
    {
        SeparatorScope dot('.');
        EXPECT_EQ(FormatFixed(45.0, 5, 2), "45.00");
        EXPECT_EQ(FormatFixed(123456.7, 5, 1), "1.2346E5");
        EXPECT_EQ(FormatWidth(45.0, 6, 2), " 45.00");
    }
    {
        SeparatorScope other('/');
        EXPECT_EQ(FormatFixed(64.28571428571428, 5, 2), "64/29");
        EXPECT_EQ(FormatFixed(0.0, 6, 1), "0/0");
        EXPECT_EQ(FormatWidth(0.0, 6, 2), "  0.00");
    }
}

TEST(FormatEdges, WidthPadsOnlyUpToTheWidth)
{
    EXPECT_EQ(FormatWidth(45.0, 6, 2), " 45.00");
    EXPECT_EQ(FormatWidth(0.5, 6, 2), "  0.50");
    EXPECT_EQ(FormatWidth(123.456, 6, 2), "123.46");
    const std::string uncut = FormatWidth(12345.678, 6, 2);
    EXPECT_EQ(uncut, "12345.68");
    EXPECT_EQ(uncut.size(), 8u);
}

TEST(FormatEdges, InfiniteValues)
{
    SeparatorScope comma(',');
    const long double infinity = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(FormatFixed(infinity, 5, 2), "INF");
    EXPECT_EQ(FormatFixed(-infinity, 6, 1), "-INF");
    EXPECT_EQ(FormatFixed(infinity, 18, 0), "INF");
    EXPECT_EQ(FormatWidth(infinity, 6, 2), "  +Inf");
    EXPECT_EQ(FormatWidth(-infinity, 6, 2), "  -Inf");
}

TEST(FormatEdges, NotANumberHasNoSign)
{
    SeparatorScope comma(',');
    const long double quiet = std::numeric_limits<long double>::quiet_NaN();
    const long double signaling = std::numeric_limits<long double>::signaling_NaN();
    for (const long double value : { quiet, -quiet, signaling, -signaling }) {
        SCOPED_TRACE(HexOf(value));
        EXPECT_EQ(FormatFixed(value, 5, 2), "NAN");
        EXPECT_EQ(FormatWidth(value, 6, 2), "   Nan");
    }
}

// Bit patterns of the x87 format that no arithmetic produces. The FPU refuses unnormals,
// pseudo-zeros, pseudo-infinities and pseudo-NaNs as invalid operands: they read as NaN.
// Pseudo-denormals are valid, tiny numbers.
struct EncodingRow {
    const char* name;
    bool negative;
    std::uint16_t exponent;
    std::uint64_t significand;
    const char* fixedText; // (5, 2), comma
    const char* widthText; // (6, 2)
};

const EncodingRow kEncodingRows[] = {
    { "Unnormal", false, 16383, 0x4000000000000000u, "NAN", "   Nan" },
    { "NegativeUnnormal", true, 16390, 0x7fffffffffffffffu, "NAN", "   Nan" },
    { "PseudoZero", false, 16383, 0, "NAN", "   Nan" },
    { "PseudoInfinity", true, 0x7fff, 0, "NAN", "   Nan" },
    { "PseudoNaN", false, 0x7fff, 0x4000000000000001u, "NAN", "   Nan" },
    { "Infinity", false, 0x7fff, 0x8000000000000000u, "INF", "  +Inf" },
    { "QuietNaNWithPayload", true, 0x7fff, 0xc000000000001234u, "NAN", "   Nan" },
    { "PseudoDenormal", false, 0, 0x8000000000000001u, "0,00", "  0.00" },
    { "NegativePseudoDenormal", true, 0, 0xffffffffffffffffu, "0,00", " -0.00" },
    { "Denormal", true, 0, 1, "0,00", " -0.00" },
};

class FormatEncodings : public testing::TestWithParam<EncodingRow> { };

TEST_P(FormatEncodings, GiveSensibleTexts)
{
    const EncodingRow& row = GetParam();
    SeparatorScope comma(',');
    const long double value = ExtendedFromBits(row.negative, row.exponent, row.significand);
    EXPECT_EQ(FormatFixed(value, 5, 2), row.fixedText);
    EXPECT_EQ(FormatWidth(value, 6, 2), row.widthText);
}

INSTANTIATE_TEST_SUITE_P(X87, FormatEncodings, testing::ValuesIn(kEncodingRows), RowName());

} // namespace
