// A megabyte pasted into a field: every parser finishes with the right answer, whatever the
// megabyte is made of (blanks, zeros, digits, exponent digits).
#include "calc/errors.h"
#include "calc/locale_separator.h"
#include "calc/parse.h"
#include "common/bits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

constexpr std::size_t kMiB = 1 << 20;
const std::string kBlanks(kMiB, ' ');
const std::string kZeros(kMiB, '0');
const std::string kNines(kMiB, '9');

std::string Digits(std::size_t count)
{
    std::string digits;
    digits.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        digits += static_cast<char>('1' + i % 9);
    return digits;
}

std::int32_t PositionAfter(const std::string& text)
{
    return static_cast<std::int32_t>(text.size() + 1);
}

struct HugeRealCase {
    const char* name;
    std::string text;
    std::int32_t errorPosition;
    long double value;
};

const HugeRealCase kHugeStrictCases[] = {
    { "BlanksBeforeAngle", kBlanks + "45.00", 0, 45.0L },
    { "LeadingZeros", kZeros + "7", 0, 7.0L },
    { "NegativeZeros", "-" + kZeros + "." + kZeros, 0, -0.0L },
    { "ZerosAfterPointThenOne", "0." + kZeros + "1", 0, 0.0L },
    { "FractionDigitsCancelExponent", "0." + kZeros + "1e" + std::to_string(kMiB + 1), 0, 1.0L },
    { "ExponentLeadingZeros", "1e" + kZeros + "5", 0, 100000.0L },
    { "HugeExponent", "1e" + kNines, 0, std::numeric_limits<long double>::infinity() },
    { "HugeNegativeExponent", "-1e-" + kNines, 0, -0.0L },
    { "RejectedAtStart", "x" + kNines, 1, 0.0L },
    { "RejectedAfterBlanks", kBlanks + "," + kNines, static_cast<std::int32_t>(kMiB + 1), 0.0L },
    { "RejectedAtEnd", kZeros + "7x", static_cast<std::int32_t>(kMiB + 2), 7.0L },
    { "BlanksOnly", kBlanks, static_cast<std::int32_t>(kMiB + 1), 0.0L },
    { "ExponentUnfinished", "5e" + kBlanks, 3, 5.0L },
};

class HugeStrictRealTest : public testing::TestWithParam<HugeRealCase> { };

TEST_P(HugeStrictRealTest, ValueAndErrorPosition)
{
    const HugeRealCase& c = GetParam();
    const StrictRealResult result = ParseStrictReal(c.text);
    EXPECT_EQ(result.errorPosition, c.errorPosition);
    EXPECT_EQ(BitsOf(result.value), BitsOf(c.value));
}

INSTANTIATE_TEST_SUITE_P(Megabyte, HugeStrictRealTest, testing::ValuesIn(kHugeStrictCases),
    [](const testing::TestParamInfo<HugeRealCase>& row) { return std::string(row.param.name); });

TEST(HugeStrictReal, MegabyteMantissasOverflow)
{
    for (const std::string& text :
        { Digits(kMiB), kNines + "e-" + kNines, Digits(kMiB) + "x", "0." + Digits(kMiB) }) {
        SCOPED_TRACE(text.size());
        EXPECT_THROW(ParseStrictReal(text), EOverflow);
    }
}

TEST(HugeLocaleReal, AcceptedAndRejected)
{
    const char previous = LocaleDecimalSeparator();
    SetLocaleDecimalSeparator(',');
    EXPECT_EQ(BitsOf(ParseLocaleReal(kBlanks + "40,0" + kBlanks)), BitsOf(40.0L));
    EXPECT_EQ(BitsOf(ParseLocaleReal(kZeros + "," + kZeros + "1e4999")), BitsOf(0.0L));
    EXPECT_EQ(BitsOf(ParseLocaleReal("-1e-" + kNines)), BitsOf(-0.0L));
    EXPECT_EQ(BitsOf(ParseLocaleReal("1e" + kZeros + "3")), BitsOf(1000.0L));
    for (const std::string& text :
        { Digits(kMiB), "1e" + kNines, kBlanks + "4,5,6", "1e" + kZeros + "5000" }) {
        SCOPED_TRACE(text.size());
        // The whole megabyte comes back in the message.
        EXPECT_THAT([&] { ParseLocaleReal(text); },
            testing::ThrowsMessage<EConvertError>(
                testing::StrEq("'" + text + "' ist kein gültiger Gleitkommawert")));
    }
    SetLocaleDecimalSeparator(previous);
}

TEST(HugeStrictInteger, MegabyteTexts)
{
    EXPECT_EQ(ParseStrictInteger(kBlanks + "7").value, 7);
    EXPECT_EQ(ParseStrictInteger(kBlanks + "7").errorPosition, 0);
    EXPECT_EQ(ParseStrictInteger(kZeros + "2147483647").value, 2147483647);
    EXPECT_EQ(
        ParseStrictInteger("-" + kZeros + "2147483648").value, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ParseStrictInteger("$" + kZeros + "1F").value, 31);
    EXPECT_EQ(ParseStrictInteger(kNines).errorPosition, 10);
    EXPECT_EQ(ParseStrictInteger("$" + kNines).errorPosition, 10);
    EXPECT_EQ(ParseStrictInteger(kBlanks).errorPosition, PositionAfter(kBlanks));
    EXPECT_EQ(ParseStrictInteger(kZeros + " ").errorPosition, static_cast<std::int32_t>(kMiB + 1));
}

TEST(HugeReplaceFirst, OnlyTheFirstOfMany)
{
    const std::string commas(kMiB, ',');
    const std::string replaced = ReplaceFirst(commas, ",", ".");
    ASSERT_EQ(replaced.size(), commas.size());
    EXPECT_EQ(replaced[0], '.');
    EXPECT_EQ(replaced.find('.', 1), std::string::npos);
    EXPECT_EQ(ReplaceFirst(kZeros + ",5", ",", "."), kZeros + ".5");
}

} // namespace
