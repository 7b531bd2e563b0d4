// A megabyte pasted into a field: every parser finishes with the right answer, whatever the
// megabyte is made of (blanks, zeros, digits, exponent digits). ParseStrictReal's megabytes are
// rows of its own tables.
#include "calc/errors.h"
#include "calc/locale_separator.h"
#include "calc/parse.h"
#include "common/bits.h"
#include "common/exception_message.h"
#include "parse_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace tavrelo;

namespace {

// Built once at static initialization and shared by the tests below. kMegabyte is a compile-time
// constant, so the lengths do not depend on the order in which source files are initialized.
const std::string kBlanks = Megabyte(' ');
const std::string kZeros = Megabyte('0');
const std::string kNines = Megabyte('9');

TEST(HugeLocaleReal, AcceptedAndRejected)
{
    SeparatorScope comma(',');
    EXPECT_EQ(BitsOf(ParseLocaleReal(kBlanks + "40,0" + kBlanks)), BitsOf(40.0L));
    // A zero mantissa stays zero under the largest exponent the reader takes, 4999.
    EXPECT_EQ(BitsOf(ParseLocaleReal(kZeros + "," + kZeros + "1e4999")), BitsOf(0.0L));
    EXPECT_EQ(BitsOf(ParseLocaleReal("-1e-" + kNines)), BitsOf(-0.0L));
    // Leading zeros in the exponent do not count towards its limit, so this is 1e3. The loop below
    // puts the same zeros before 5000, which is still refused.
    EXPECT_EQ(BitsOf(ParseLocaleReal("1e" + kZeros + "3")), BitsOf(1000.0L));
    for (const std::string& text :
        { MegabyteOfDigits(), "1e" + kNines, kBlanks + "4,5,6", "1e" + kZeros + "5000" }) {
        // Only the length goes into the trace, as the text itself would flood the log.
        SCOPED_TRACE(text.size());
        // The whole megabyte comes back in the message.
        EXPECT_THAT([&] { ParseLocaleReal(text); },
            ThrowsWithMessage<EConvertError>(
                testing::StrEq("'" + text + "' ist kein gültiger Gleitkommawert")));
    }
}

TEST(HugeStrictInteger, MegabyteTexts)
{
    EXPECT_EQ(ParseStrictInteger(kBlanks + "7").value, 7);
    EXPECT_EQ(ParseStrictInteger(kBlanks + "7").errorPosition, 0);
    EXPECT_EQ(ParseStrictInteger(kZeros + "2147483647").value, 2147483647);
    EXPECT_EQ(
        ParseStrictInteger("-" + kZeros + "2147483648").value, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ParseStrictInteger("$" + kZeros + "1F").value, 31);
    // Nine nines fit in 32 bits, but the tenth passes 2147483647, so the error is at position 10,
    // counted from 1.
    EXPECT_EQ(ParseStrictInteger(kNines).errorPosition, 10);
    // Here the $ is position 1 and eight hex nines fill the 32 bits up to position 9, so the next
    // one fails at 10.
    EXPECT_EQ(ParseStrictInteger("$" + kNines).errorPosition, 10);
    // Blanks alone fail one past the end, at 1048577. In the next line that same position is the
    // trailing blank itself.
    EXPECT_EQ(ParseStrictInteger(kBlanks).errorPosition, static_cast<std::int32_t>(kMegabyte + 1));
    EXPECT_EQ(ParseStrictInteger(kZeros + " ").errorPosition, static_cast<std::int32_t>(kMegabyte + 1));
}

TEST(HugeReplaceFirst, OnlyTheFirstOfMany)
{
    const std::string commas(kMegabyte, ',');
    const std::string replaced = ReplaceFirst(commas, ",", ".");
    ASSERT_EQ(replaced.size(), commas.size());
    EXPECT_EQ(replaced[0], '.');
    EXPECT_EQ(replaced.find('.', 1), std::string::npos);
    EXPECT_EQ(ReplaceFirst(kZeros + ",5", ",", "."), kZeros + ".5");
}

} // namespace
