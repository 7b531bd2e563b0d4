// ParseStrictReal: the angle fields' reader. Values are compared by their 80 bits.
#include "calc/errors.h"
#include "calc/parse.h"
#include "common/bits.h"
#include "common/exception_message.h"
#include "common/row_name.h"
#include "parse_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

struct StrictRealCase {
    const char* name;
    std::string text;
    std::int32_t errorPosition;
    long double value;
};

const StrictRealCase kStrictRealCases[] = {
    // Accepted forms.
    { "PlainAngle", "45.00", 0, 45.0L },
    { "LeadingBlank", " 45.00", 0, 45.0L },
    { "PlusSign", "+7", 0, 7.0L },
    { "PointFirst", ".5", 0, 0.5L },
    { "PointLast", "5.", 0, 5.0L },
    { "LonePoint", ".", 0, 0.0L },
    { "MinusPointIsNegativeZero", "-.", 0, -0.0L },
    { "MinusZero", "-0", 0, -0.0L },
    { "Exponent", "1e3", 0, 1000.0L },
    { "UpperExponentWithPlus", "1E+3", 0, 1000.0L },
    { "FractionAndNegativeExponent", "1.5E-2", 0, 0xf.5c28f5c28f5c28fp-10L },
    { "ExponentWithoutMantissa", "e5", 0, 0.0L },
    { "SignPointExponentOnly", "-.e+0", 0, -0.0L },
    { "BlanksSignFraction", "   -5e-1", 0, -0.5L },
    { "ManyLeadingZeros", "0000000000000000000000000064.29", 0, 0x8.0947ae147ae147bp+3L },
    { "ManyTrailingZeros", "23.10000000000000000000000000000000", 0, 0xb.8cccccccccccccdp+1L },
    { "ExponentLeadingZeros", "1e0000000000000000000000003", 0, 1000.0L },
    { "TwentyEightDecimals", "0.0000000000000000000000000001", 0, 0xf.d87b5f28300ca0ep-97L },
    // Out of the double range, kept in extended; the callers' rounding to double overflows.
    { "AboveDoubleRange", "1e400", 0, 0xd.a763fc8cb9ff9e6p+1325L },
    { "NearExtendedMaximum", "1e4932", 0, 0xd.72cb2a95c7ef6cdp+16380L },
    { "ExtendedMaximum", "1.18973149535723176502e4932", 0, std::numeric_limits<long double>::max() },
    // Tiny values become subnormal or zero without an error.
    { "Subnormal", "1e-4940", 0, ExtendedFromBits(false, 0, 0x663278e62) },
    { "RoundsToSmallestSubnormal", "4e-4951", 0, std::numeric_limits<long double>::denorm_min() },
    { "BelowHalfSmallestSubnormal", "1e-4951", 0, 0.0L },
    { "NegativeBelowSubnormals", "-1e-5119", 0, -0.0L },
    // From 10^5120 on the value is infinite, down from 10^-5120 zero, whatever the digits.
    { "HugePowerIsInfinite", "1e6000", 0, kInfinity },
    { "ZeroTimesHugePowerIsInfinite", "0e6000", 0, kInfinity },
    { "NegativeZeroTimesHugePower", "-0e5120", 0, -kInfinity },
    { "PowerCountsFractionDigits", "0.5e5121", 0, kInfinity },
    { "TinyNegativeIsNegativeZero", "-1e-6000", 0, -0.0L },
    { "TinyPowerIgnoresDigits", "99999e-5120", 0, 0.0L },

    // Rejected forms: the position, and the mantissa digits read before it as a whole number.
    { "Empty", "", 1, 0.0L },
    { "LoneMinus", "-", 2, 0.0L },
    { "TwoBlanks", "  ", 3, 0.0L },
    { "CommaIsNoPoint", "45,00", 3, 45.0L },
    { "LoneExponentLetter", "E", 2, 0.0L },
    { "ExponentWithoutDigits", "1e", 3, 1.0L },
    { "ExponentSignWithoutDigits", "1e-", 4, 1.0L },
    { "LetterAfterFraction", "45.5x", 5, 455.0L },
    { "TrailingBlank", "45.00 ", 6, 4500.0L },
    { "CommaAfterFraction", "1.2,3", 4, 12.0L },
    { "DoubleMinus", "--5", 2, 0.0L },
    { "DollarMeansNothing", "$10", 1, 0.0L },
    { "HexPrefixMeansNothing", "0x10", 2, 0.0L },
    { "SecondPoint", "1.2.3", 4, 12.0L },
    { "SecondExponent", "1e2e3", 4, 1.0L },
    { "PointInExponent", "5e1.5", 4, 5.0L },
    { "TabIsNoBlank", "\t5", 1, 0.0L },
    { "BlankAfterSign", "- 5", 2, 0.0L },
    { "NonBreakingSpace",
        "4\xa0"
        "5",
        2, 4.0L },
    { "LetterAfterExponentDigits", "1.5e2x", 6, 15.0L },
    { "DigitsBeyondDoubleRange", "10000000000000000000000000000000000000000x", 42,
        0xe.b194f8e1ae525fdp+129L },
};

// A pasted megabyte: linear work, and the right answer whatever it is made of.
const std::int32_t kAfterMegabyte = static_cast<std::int32_t>(kMegabyte + 1);
const StrictRealCase kMegabyteCases[] = {
    { "BlanksBeforeAngle", Megabyte(' ') + "45.00", 0, 45.0L },
    { "LeadingZeros", Megabyte('0') + "7", 0, 7.0L },
    { "NegativeZeros", "-" + Megabyte('0') + "." + Megabyte('0'), 0, -0.0L },
    { "ZerosAfterPointThenOne", "0." + Megabyte('0') + "1", 0, 0.0L },
    { "FractionDigitsCancelExponent", "0." + Megabyte('0') + "1e" + std::to_string(kMegabyte + 1), 0, 1.0L },
    { "ExponentLeadingZeros", "1e" + Megabyte('0') + "5", 0, 100000.0L },
    { "HugeExponent", "1e" + Megabyte('9'), 0, kInfinity },
    { "HugeNegativeExponent", "-1e-" + Megabyte('9'), 0, -0.0L },
    { "RejectedAtStart", "x" + Megabyte('9'), 1, 0.0L },
    { "RejectedAfterBlanks", Megabyte(' ') + "," + Megabyte('9'), kAfterMegabyte, 0.0L },
    { "RejectedAtEnd", Megabyte('0') + "7x", kAfterMegabyte + 1, 7.0L },
    { "BlanksOnly", Megabyte(' '), kAfterMegabyte, 0.0L },
    { "ExponentUnfinished", "5e" + Megabyte(' '), 3, 5.0L },
};

class StrictRealTableTest : public testing::TestWithParam<StrictRealCase> { };

TEST_P(StrictRealTableTest, ValueAndErrorPosition)
{
    const StrictRealCase& c = GetParam();
    const StrictRealResult result = ParseStrictReal(c.text);
    EXPECT_EQ(result.errorPosition, c.errorPosition);
    EXPECT_EQ(BitsOf(result.value), BitsOf(c.value)) << HexOf(result.value) << " expected " << HexOf(c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, StrictRealTableTest, testing::ValuesIn(kStrictRealCases), RowName());
INSTANTIATE_TEST_SUITE_P(Megabyte, StrictRealTableTest, testing::ValuesIn(kMegabyteCases), RowName());

struct OverflowCase {
    const char* name;
    std::string text;
};

const OverflowCase kOverflowCases[] = {
    { "PowerBeyondRange", "1e5000" },
    { "NegativePowerBeyondRange", "-1e5000" },
    { "JustAboveMaximum", "1.18973149535723176508e4932" },
    { "LargestPowerBelowInfinityRule", "1e5119" },
    { "PointDigitsLowerThePower", "0.5e5120" },
    // The mantissa read as a whole number must fit, before any power of ten applies.
    { "MantissaBeyondRange", "1" + std::string(4933, '0') },
    { "MantissaBeyondRangeDespiteTinyPower", "1" + std::string(4933, '0') + "e-6000" },
    { "MantissaBeyondRangeDespiteHugePower", "1" + std::string(4933, '0') + "e6000" },
    { "FractionDigitsCountInMantissa", "0." + std::string(5000, '9') },
    // The value of a rejected text is its mantissa digits, which must fit as well.
    { "RejectedMantissaBeyondRange", std::string(4933, '9') + "x" },
    { "MegabyteOfDigits", MegabyteOfDigits() },
    { "MegabyteOfDigitsThenTinyPower", Megabyte('9') + "e-" + Megabyte('9') },
    { "MegabyteOfDigitsRejectedAtTheEnd", MegabyteOfDigits() + "x" },
    { "MegabyteOfFractionDigits", "0." + MegabyteOfDigits() },
};

class StrictRealOverflowTest : public testing::TestWithParam<OverflowCase> { };

TEST_P(StrictRealOverflowTest, RaisesEOverflow)
{
    const std::string& text = GetParam().text;
    EXPECT_THAT(
        [&] { ParseStrictReal(text); }, ThrowsWithMessage<EOverflow>(testing::StrEq("Gleitkommaüberlauf")));
}

INSTANTIATE_TEST_SUITE_P(Table, StrictRealOverflowTest, testing::ValuesIn(kOverflowCases), RowName());

// Mantissas right at the edge of the extended range: 4932 and 4933 digits.
TEST(StrictRealMantissaEdge, LongestMantissasThatFit)
{
    const std::string nines(4932, '9');
    const std::string justBelowMaximum = "1189731495357231765" + std::string(4932 - 18, '0');
    for (const std::string& digits : { nines, justBelowMaximum }) {
        SCOPED_TRACE(digits.substr(0, 24));
        const OracleResult expected = ReadWithCLocale(digits);
        ASSERT_FALSE(expected.rangeError);

        const StrictRealResult accepted = ParseStrictReal(digits);
        EXPECT_EQ(accepted.errorPosition, 0);
        EXPECT_EQ(BitsOf(accepted.value), BitsOf(expected.value));

        // Rejected right after the digits: the same whole number, and the position.
        const StrictRealResult rejected = ParseStrictReal(digits + ",5");
        EXPECT_EQ(rejected.errorPosition, static_cast<std::int32_t>(digits.size() + 1));
        EXPECT_EQ(BitsOf(rejected.value), BitsOf(expected.value));

        // With a power that takes it down, the long mantissa is still read exactly.
        const OracleResult scaled = ReadWithCLocale(digits + "e-5119");
        EXPECT_EQ(BitsOf(ParseStrictReal(digits + "e-5119").value), BitsOf(scaled.value));
    }
}

// Negation only flips the sign bit, for every kind of value.
TEST(StrictRealSign, MinusFlipsOnlyTheSignBit)
{
    for (const char* text : { "45.00", "1.5E-2", "1e400", "1e-4940", "0", "1e6000", "e5", "." }) {
        SCOPED_TRACE(text);
        const StrictRealResult plus = ParseStrictReal(std::string("+") + text);
        const StrictRealResult minus = ParseStrictReal(std::string("-") + text);
        ASSERT_EQ(plus.errorPosition, 0);
        ASSERT_EQ(minus.errorPosition, 0);
        EXPECT_EQ(BitsOf(minus.value), BitsOf(-plus.value));
        EXPECT_EQ(BitsOf(plus.value), BitsOf(ParseStrictReal(text).value));
    }
}

} // namespace
