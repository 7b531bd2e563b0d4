// ParseStrictInteger: the corner-count field's reader, decimal or hexadecimal.
#include "calc/parse.h"
#include "common/row_name.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

// A rejected text has no value: its row says so with no value at all, and the value the reader
// leaves beside an error position is not looked at.
struct StrictIntegerCase {
    const char* name;
    std::string_view text;
    // 0 for an accepted text; otherwise the position, counted from 1, of the character that stops
    // the reader, or one past the end if the text breaks off too early: "3a" gives 2 for the a, ""
    // gives 1 and "0x" gives 3.
    std::int32_t errorPosition;
    std::optional<std::int32_t> value;
};

// Folds the position into the value, so one comparison covers both kinds of row: a rejected text
// gives no value, which equals the row's std::nullopt, and a row that expects a number fails if
// the reader refused it.
std::optional<std::int32_t> ValueOf(const StrictIntegerResult& result)
{
    if (result.errorPosition != 0)
        return std::nullopt;
    return result.value;
}

// The overflow rows pin down where a number is given up. After 214748364 a tenth digit may still
// fit, so "2147483648" is refused just after its end, at 11. After 214748365 none can, so
// "2147483650" is refused at its tenth digit, at 10. A sign moves both by one. In hexadecimal
// leading zeros do not count: "$0FFFFFFFF" is -1, but "$100000000" stops at its ninth digit, at
// 10.
const StrictIntegerCase kStrictIntegerCases[] = {
    // Decimal.
    { "Four", "4", 0, 4 },
    { "Six", "6", 0, 6 },
    { "LeadingBlank", " 7", 0, 7 },
    { "Negative", "-5", 0, -5 },
    { "ExplicitPlus", "+5", 0, 5 },
    { "LeadingZeros", "007", 0, 7 },
    { "MinusZero", "-0", 0, 0 },
    { "Largest", "2147483647", 0, 2147483647 },
    { "Smallest", "-2147483648", 0, std::numeric_limits<std::int32_t>::min() },
    { "LargestWithManyLeadingZeros", "+0000000000002147483647", 0, 2147483647 },
    // Hexadecimal: $, x, X, 0x, 0X; the 32 bits read as a signed number.
    { "DollarHex", "$10", 0, 16 },
    { "BlanksThenDollarHex", "  $10", 0, 16 },
    { "LetterXHex", "x1A", 0, 26 },
    { "ZeroUpperXHex", "0X1f", 0, 31 },
    { "ZeroLowerXHex", "0xff", 0, 255 },
    { "AllOnesIsMinusOne", "$FFFFFFFF", 0, -1 },
    { "TopBitIsSmallest", "$80000000", 0, std::numeric_limits<std::int32_t>::min() },
    { "LargestPositiveHex", "$7FFFFFFF", 0, 2147483647 },
    { "NineHexDigitsWithLeadingZero", "$000000010", 0, 16 },
    { "LeadingZeroBeforeEightFs", "$0FFFFFFFF", 0, -1 },

    // Rejected.
    { "TrailingBlank", "7 ", 2, std::nullopt },
    { "LetterAfterDigit", "3a", 2, std::nullopt },
    { "DecimalPoint", "3.5", 2, std::nullopt },
    { "Empty", "", 1, std::nullopt },
    { "LoneMinus", "-", 2, std::nullopt },
    { "LonePlus", "+", 2, std::nullopt },
    { "BlanksOnly", "   ", 4, std::nullopt },
    { "LoneDollar", "$", 2, std::nullopt },
    { "LoneZeroX", "0x", 3, std::nullopt },
    { "LoneX", "X", 2, std::nullopt },
    { "SignBeforeDollar", "-$10", 2, std::nullopt },
    { "SignBeforeZeroX", "-0x10", 3, std::nullopt },
    { "SignAfterPrefix", "$-1", 2, std::nullopt },
    { "NotAHexDigit", "0x1g", 4, std::nullopt },
    { "TrailingBlankAfterHex", "$10 ", 4, std::nullopt },
    { "DoubleZeroX", "00x10", 3, std::nullopt },
    { "NineHexDigitsTooMany", "$100000000", 10, std::nullopt },
    { "HexDigitAfterOverflowStops", "$1FFFFFFF0", 10, std::nullopt },
    { "LargestPlusOne", "2147483648", 11, std::nullopt },
    { "SmallestMinusOne", "-2147483649", 12, std::nullopt },
    { "PlusSignAboveLargest", "+2147483648", 12, std::nullopt },
    { "FirstNineDigitsPastTheLimit", "2147483650", 10, std::nullopt },
    { "NegativeFirstNineDigitsPastTheLimit", "-2147483650", 11, std::nullopt },
    { "TenNines", "9999999999", 10, std::nullopt },
    { "ElevenNines", "99999999999", 10, std::nullopt },
    { "ElevenDigitsAfterLargest", "21474836470", 11, std::nullopt },
    { "LetterAfterTooLargeNumber", "2147483648x", 11, std::nullopt },
    { "TabIsNoBlank", "\t7", 1, std::nullopt },
    { "HighByte", "4\xb2", 2, std::nullopt },
};

class StrictIntegerTableTest : public testing::TestWithParam<StrictIntegerCase> { };

TEST_P(StrictIntegerTableTest, ValueAndErrorPosition)
{
    const StrictIntegerCase& c = GetParam();
    const StrictIntegerResult result = ParseStrictInteger(c.text);
    EXPECT_EQ(result.errorPosition, c.errorPosition);
    EXPECT_EQ(ValueOf(result), c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, StrictIntegerTableTest, testing::ValuesIn(kStrictIntegerCases), RowName());

// Takes 64 bits so that it can write numbers outside the 32-bit range and unsigned bit patterns
// too.
std::string Written(std::int64_t value, int base)
{
    // Room for base 10, at most 20 characters with the sign, and base 16, at most 17; base 2 could
    // need 65 and would not fit.
    char buffer[40];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    EXPECT_EQ(error, std::errc());
    // std::to_chars writes no closing zero, so the end pointer sets the length.
    return std::string(buffer, end);
}

// Every 32-bit value comes back from its decimal text and from its bit pattern in hexadecimal
// under each prefix; a number beyond either end of the range is rejected at its end.
TEST(StrictIntegerRoundTrip, RandomValuesInEveryForm)
{
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<std::int32_t> anyValue(
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    const char* const prefixes[] = { "$", "x", "X", "0x", "0X" };
    for (int i = 0; i < 20000; ++i) {
        // The first two rounds take the ends of the range, which random draws would hardly hit.
        const std::int32_t value = i == 0 ? std::numeric_limits<std::int32_t>::min()
            : i == 1                      ? std::numeric_limits<std::int32_t>::max()
                                          : anyValue(random);
        const std::string decimal = Written(value, 10);
        SCOPED_TRACE(decimal);
        StrictIntegerResult result = ParseStrictInteger(decimal);
        EXPECT_EQ(result.errorPosition, 0);
        EXPECT_EQ(result.value, value);

        // The cast turns a negative value into its 32-bit pattern: -1 becomes 4294967295, written
        // ffffffff. Without it the text would be -1, and a sign after a prefix is rejected.
        std::string hex = Written(static_cast<std::uint32_t>(value), 16);
        // std::to_chars writes small letters, so even rounds try capitals. With the prefix chosen
        // by i % 5, ten rounds in a row cover both cases under all five prefixes.
        if (i % 2 == 0)
            for (auto& c : hex)
                c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        result = ParseStrictInteger(std::string(prefixes[i % 5]) + hex);
        EXPECT_EQ(result.errorPosition, 0);
        EXPECT_EQ(result.value, value);

        // Moved outside the range by its full width: rejected at its last digit or just after it.
        const std::int64_t outside
            = value < 0 ? std::int64_t { value } - 2147483649LL : std::int64_t { value } + 2147483648LL;
        // Ten digits, after a minus for negative values: 0 gives 2147483648 and -1 gives
        // -2147483650.
        const std::string outsideText = Written(outside, 10);
        const auto length = static_cast<std::int32_t>(outsideText.size());
        const std::int32_t position = ParseStrictInteger(outsideText).errorPosition;
        // Which of the two it is depends on the first nine digits, as in the table's overflow
        // rows.
        EXPECT_TRUE(position == length || position == length + 1) << outsideText << " at " << position;
    }
}

} // namespace
