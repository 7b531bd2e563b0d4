// FormatFixed: the texts the corner-angle, miter-angle and length-difference fields show.
#include "calc/format.h"

#include "common/bits.h"
#include "common/row_name.h"
#include "format_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

struct FixedRow {
    const char* name;
    long double value;
    const char* fivePlacesTwoDecimals; // (5, 2): miter angle from the corner count
    const char* fivePlacesOneDecimal; // (5, 1): corner angle
    const char* sixPlacesOneDecimal; // (6, 1): length difference
};

const long double kInfinity = std::numeric_limits<long double>::infinity();

// Decimal values are the nearest doubles of the literals, as the calculator holds them. Exact ties
// go away from zero. A value that rounds to zero shows no minus sign here, unlike the miter angle's
// width form (its table keeps the sign). The rows from 99999 up show where five and six
// significant digits run out and the exponent form begins.
const FixedRow kFixedRows[] = {
    { "FortyFive", 45.0, "45,00", "45,0", "45,0" },
    { "MiterOfSevenCorners", 64.28571428571428, "64,29", "64,3", "64,3" },
    { "MiterOfMostCorners", 89.99999991618097, "90,00", "90,0", "90,0" },
    { "Ninety", 90.0, "90,00", "90,0", "90,0" },
    { "CornerOfSevenCorners", 128.57142857142856, "128,57", "128,6", "128,6" },
    { "Forty", 40.0, "40,00", "40,0", "40,0" },
    { "LengthAtSixtyDegrees", 23.094010767585, "23,09", "23,1", "23,1" },
    { "LengthAtOneDegree", 2291.598465230377, "2291,60", "2291,6", "2291,6" },
    { "FiveDigitsBelowTie", 12345.65, "12346,00", "12346,0", "12345,6" },
    { "FiveNinesPointFour", 99999.4, "99999,00", "99999,0", "99999,4" },
    { "FiveNinesPointFourNine", 99999.49, "99999,00", "99999,0", "99999,5" },
    { "FiveNinesPointFive", 99999.5, "1E5", "1E5", "99999,5" },
    { "FiveNinesPointNineFour", 99999.94, "1E5", "1E5", "99999,9" },
    { "FiveNinesPointNineSix", 99999.96, "1E5", "1E5", "100000,0" },
    { "HundredThousand", 100000.0, "1E5", "1E5", "100000,0" },
    { "SixDigitsPointSeven", 123456.7, "1,2346E5", "1,2346E5", "123457,0" },
    { "SixNinesPointFour", 999999.4, "1E6", "1E6", "999999,0" },
    { "SixNinesPointNineSix", 999999.96, "1E6", "1E6", "1E6" },
    { "SevenDigits", 1234567.0, "1,2346E6", "1,2346E6", "1,23457E6" },
    { "EighthIsTie", 0.125, "0,13", "0,1", "0,1" },
    { "NegativeEighthIsTie", -0.125, "-0,13", "-0,1", "-0,1" },
    { "ThreeEighthsIsTie", 0.375, "0,38", "0,4", "0,4" },
    { "QuarterIsTie", 0.25, "0,25", "0,3", "0,3" },
    { "BelowTieOfThirdDecimal", 0.155, "0,15", "0,2", "0,2" },
    // 0.015 = 0.01499999999999999944...: its 18-digit image stays below the tie, so it goes down.
    { "BelowTieOfSecondDecimalSmall", 0.015, "0,01", "0,0", "0,0" },
    { "NegativeBelowTieOfSecondDecimalSmall", -0.015, "-0,01", "0,0", "0,0" },
    // 2.675 = 2.67499999999999982236...: far below the tie.
    { "FarBelowTie", 2.675, "2,67", "2,7", "2,7" },
    { "FourHundredths", 0.04, "0,04", "0,0", "0,0" },
    { "FiveHundredths", 0.05, "0,05", "0,1", "0,1" },
    { "FourThousandths", 0.004, "0,00", "0,0", "0,0" },
    { "Zero", 0.0, "0,00", "0,0", "0,0" },
    { "NegativeZero", -0.0, "0,00", "0,0", "0,0" },
    { "NegativeOneThousandth", -0.001, "0,00", "0,0", "0,0" },
    { "NegativeFourThousandths", -0.004, "0,00", "0,0", "0,0" },
    { "NegativeTenToTheMinus300", -1e-300, "0,00", "0,0", "0,0" },
    { "NegativeFourHundredths", -0.04, "-0,04", "0,0", "0,0" },
    { "NegativeFiveHundredths", -0.05, "-0,05", "-0,1", "-0,1" },
    { "NegativeTwenty", -20.0, "-20,00", "-20,0", "-20,0" },
    { "NegativeSevenDigits", -1234567.0, "-1,2346E6", "-1,2346E6", "-1,23457E6" },
    { "TenToThe300", 1e300, "1E300", "1E300", "1E300" },
    { "FiveTimesTenToThe39", 5e39, "5E39", "5E39", "5E39" },
    { "PositiveInfinity", kInfinity, "INF", "INF", "INF" },
    { "NegativeInfinity", -kInfinity, "-INF", "-INF", "-INF" },
};

class FormatFixedTable : public testing::TestWithParam<FixedRow> { };

TEST_P(FormatFixedTable, UnderCommaSeparator)
{
    const FixedRow& row = GetParam();
    SeparatorScope comma(',');
    EXPECT_EQ(FormatFixed(row.value, 5, 2), row.fivePlacesTwoDecimals);
    EXPECT_EQ(FormatFixed(row.value, 5, 1), row.fivePlacesOneDecimal);
    EXPECT_EQ(FormatFixed(row.value, 6, 1), row.sixPlacesOneDecimal);
}

INSTANTIATE_TEST_SUITE_P(Examples, FormatFixedTable, testing::ValuesIn(kFixedRows), RowName());

// The rows whose double lies below the decimal written in the table: their texts depend on it.
TEST(FormatFixedTable, BelowRowsLieBelowTheirDecimals)
{
    for (const char* decimal : { "12345.65", "0.155", "0.015", "2.675" }) {
        SCOPED_TRACE(decimal);
        const double value = static_cast<double>(NearestExtended(decimal));
        EXPECT_LT(static_cast<long double>(value), NearestExtended(decimal));
    }
}

// One call with the separator in force.
struct FixedCase {
    const char* name;
    char separator;
    long double value;
    int precision;
    int digits;
    const char* text;
};

class FormatFixedCases : public testing::TestWithParam<FixedCase> { };

TEST_P(FormatFixedCases, Text)
{
    const FixedCase& c = GetParam();
    SeparatorScope separator(c.separator);
    EXPECT_EQ(FormatFixed(c.value, c.precision, c.digits), c.text);
}

// Under a dot only the separator changes.
const FixedCase kDotCases[] = {
    { "FortyFive", '.', 45.0, 5, 2, "45.00" },
    { "CornerOfSevenCorners", '.', 128.57142857142856, 5, 1, "128.6" },
    { "LengthAtOneDegree", '.', 2291.598465230377, 6, 1, "2291.6" },
    { "ExponentForm", '.', 123456.7, 5, 1, "1.2346E5" },
    { "NegativeExponentForm", '.', -1234567.0, 6, 1, "-1.23457E6" },
    { "BelowTieOfThirdDecimal", '.', 0.155, 5, 2, "0.15" },
    { "SixIntegerDigits", '.', 99999.96, 6, 1, "100000.0" },
    { "NegativeZero", '.', -0.0, 5, 2, "0.00" },
    { "NegativeFiveHundredths", '.', -0.05, 5, 1, "-0.1" },
};

INSTANTIATE_TEST_SUITE_P(DotSeparator, FormatFixedCases, testing::ValuesIn(kDotCases), RowName());

// Precision and decimals across their whole ranges, not only the calculator's three pairs.
const FixedCase kRangeCases[] = {
    // Extended pi = 3.14159265358979323851...: 18 digits 314159265358979324, one zero to fill 18 decimals.
    { "PiAtEighteenDigits", ',', 0xc.90fdaa22168c235p-2L, 18, 18, "3,141592653589793240" },
    { "PiAtTwoDigits", ',', 0xc.90fdaa22168c235p-2L, 2, 18, "3,100000000000000000" },
    { "PrecisionTwoExponentForm", ',', 123.0, 2, 0, "1,2E2" },
    { "PrecisionTwoStaysFixed", ',', 99.0, 2, 1, "99,0" },
    { "PrecisionTwoCarriesIntoExponentForm", ',', 99.5, 2, 1, "1E2" },
    { "NoDecimalsHalfGoesUp", ',', 0.5, 5, 0, "1" },
    { "NoDecimalsBelowHalf", ',', 0.49, 5, 0, "0" },
    { "NoDecimalsNegativeBelowHalf", ',', -0.49, 5, 0, "0" },
    { "NoDecimalsTieAwayFromZero", ',', 2.5, 5, 0, "3" },
    { "NoDecimalsNegativeTieAwayFromZero", ',', -2.5, 5, 0, "-3" },
    { "NoDecimalsZero", ',', 0.0, 5, 0, "0" },
    { "NoDecimalsNegativeZero", ',', -0.0, 5, 0, "0" },
    { "InfinityAtEighteenDigits", ',', kInfinity, 18, 0, "INF" },
    // 1e-18 = 1.00000000000000007154...e-18: the last of 18 decimals.
    { "SmallestShownDecimal", ',', 1e-18, 18, 18, "0,000000000000000001" },
    { "HalfOfSmallestDecimalGoesUp", ',', 5e-19, 18, 18, "0,000000000000000001" },
    { "BelowHalfOfSmallestDecimal", ',', 4.9e-19, 18, 18, "0,000000000000000000" },
    { "NegativeBelowHalfOfSmallestDecimal", ',', -4.9e-19, 18, 18, "0,000000000000000000" },
    { "EighteenIntegerDigitsFixed", ',', 123456789012345678.0L, 18, 2, "123456789012345678,00" },
    { "NineteenIntegerDigitsExponentForm", ',', 1234567890123456789.0L, 18, 2, "1,23456789012345679E18" },
    { "EighteenDigitsLeaveNoDecimals", ',', 1234567.891011121314L, 18, 18, "1234567,891011121310000000" },
};

INSTANTIATE_TEST_SUITE_P(Arguments, FormatFixedCases, testing::ValuesIn(kRangeCases), RowName());

// The 18-digit image rounds exact ties to even; only then does the retained position round half up.
// These integers have 19 significant digits and are exact in extended precision (below 2^63).
TEST(FormatFixedImage, ExactTiesOfTheNineteenthDigitGoToEven)
{
    SeparatorScope comma(',');
    struct Case {
        long double value;
        const char* text;
    };
    const Case cases[] = {
        { 1000000000000000005.0L, "1E18" }, // ...000|5 -> ...000
        { 1000000000000000015.0L, "1,00000000000000002E18" }, // ...001|5 -> ...002
        { 1000000000000000025.0L, "1,00000000000000002E18" }, // ...002|5 -> ...002
        { 1000000000000000025.5L, "1,00000000000000003E18" }, // above the tie
        { 123456789012345678.5L, "123456789012345678,0" }, // ...678|5 -> ...678
        { 123456789012345677.5L, "123456789012345678,0" }, // ...677|5 -> ...678
        { 123456789012345676.5L, "123456789012345676,0" }, // ...676|5 -> ...676
        { -123456789012345677.5L, "-123456789012345678,0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFixed(c.value, 18, 1), c.text);
    }
}

// The image is taken first, then rounded again: a value just below a tie of the retained position
// can reach the tie in 18 digits and then go up.
TEST(FormatFixedImage, RoundsTwice)
{
    SeparatorScope comma(',');
    // 0.155 (below) = 0.15499999999999999888...: image 0.154999999999999999, the first 2 digits
    // keep 15 (next 4), the first digit alone goes up (next 5).
    EXPECT_EQ(FormatFixed(0.155, 5, 2), "0,15");
    EXPECT_EQ(FormatFixed(0.155, 5, 1), "0,2");
    // 1 - 2^-64 = 0.99999999999999999994...: the image is already 1.00000000000000000.
    EXPECT_EQ(FormatFixed(1.0L - 0x1p-64L, 18, 18), "1,000000000000000000");
    // 1 - 2^-60 = 0.99999999999999999913...: image 0.999999999999999999, 18 decimals keep it.
    EXPECT_EQ(FormatFixed(1.0L - 0x1p-60L, 18, 18), "0,999999999999999999");
}

TEST(FormatFixedExtremes, LargestAndSmallestValues)
{
    SeparatorScope comma(',');
    const long double largest = std::numeric_limits<long double>::max(); // 1.18973149535723176502e4932
    const long double smallest = std::numeric_limits<long double>::denorm_min();
    EXPECT_EQ(FormatFixed(largest, 6, 1), "1,18973E4932");
    EXPECT_EQ(FormatFixed(largest, 18, 0), "1,18973149535723177E4932");
    EXPECT_EQ(FormatFixed(-largest, 5, 2), "-1,1897E4932");
    EXPECT_EQ(FormatFixed(static_cast<long double>(DBL_MAX), 18, 1), "1,79769313486231571E308");
    EXPECT_EQ(FormatFixed(smallest, 18, 18), "0,000000000000000000");
    EXPECT_EQ(FormatFixed(-smallest, 5, 2), "0,00");
    EXPECT_EQ(FormatFixed(static_cast<long double>(DBL_TRUE_MIN), 5, 1), "0,0");
}

// Longest texts: 18 integer digits with 18 decimals in the fixed form, 18 digits with a four-digit
// exponent in the exponent form.
TEST(FormatFixedExtremes, LongestTexts)
{
    SeparatorScope comma(',');
    const std::string fixed = FormatFixed(-123456789012345678.0L, 18, 18);
    EXPECT_EQ(fixed, "-123456789012345678,000000000000000000");
    EXPECT_EQ(fixed.size(), 38u);
    const std::string exponent = FormatFixed(-std::numeric_limits<long double>::max(), 18, 18);
    EXPECT_EQ(exponent, "-1,18973149535723177E4932");
    EXPECT_EQ(exponent.size(), 25u);
    // The calculator's longest: the length difference in exponent form.
    EXPECT_EQ(FormatFixed(-std::numeric_limits<long double>::max(), 6, 1), "-1,18973E4932");
}

// Arguments outside their ranges never come from the calculator; they are taken at the nearest end.
TEST(FormatFixedArguments, OutsideTheirRangesAreClamped)
{
    SeparatorScope comma(',');
    EXPECT_EQ(FormatFixed(123.456, 1, 2), FormatFixed(123.456, 2, 2));
    EXPECT_EQ(FormatFixed(123.456, 40, 2), FormatFixed(123.456, 18, 2));
    EXPECT_EQ(FormatFixed(123.456, 5, -3), FormatFixed(123.456, 5, 0));
    EXPECT_EQ(FormatFixed(0.5, 18, 400), FormatFixed(0.5, 18, 18));
    EXPECT_EQ(FormatFixed(123.456, 18, -1), "123");
}

} // namespace
