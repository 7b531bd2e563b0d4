// Both formatters at their edges: the separator in force at each call, not-a-number, and the x87
// bit patterns no arithmetic produces. Single values of either form are rows of its own table.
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
