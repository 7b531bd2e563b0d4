// ParseLocaleReal: the frieze field's reader, with the user's decimal separator.
#include "calc/errors.h"
#include "calc/locale_separator.h"
#include "calc/parse.h"
#include "common/bits.h"
#include "common/exception_message.h"
#include "common/row_name.h"
#include "parse_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <string>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

// Builds the expected message from the full length of the view, so zero bytes inside the text are
// kept.
std::string MessageFor(std::string_view text)
{
    return "'" + std::string(text) + "' ist kein gültiger Gleitkommawert";
}

struct LocaleRealCase {
    const char* name;
    char separator;
    std::string_view text;
    long double value;
};

// Each row is compared bit for bit. LargestExponentValue has its 1 in the 67th decimal place, so
// 1e4999 scales it to 1e4932, just under the extended maximum of about 1.19e4932.
// ManyFractionDigitsMakeZero comes to 1e-5120, far below the smallest subnormal (about 3.6e-4951).
// Exponents are limited only upwards: 1e-5000 is read as zero, while 1e5000 is among the rejected
// rows.
const LocaleRealCase kAcceptedCases[] = {
    { "CommaDecimal", ',', "40,0", 40.0L },
    { "Integer", ',', "40", 40.0L },
    { "BlanksAround", ',', " 40,0 ", 40.0L },
    { "PlusSign", ',', "+5", 5.0L },
    { "CommaAndExponent", ',', "1,5e2", 150.0L },
    { "LoneComma", ',', ",", 0.0L },
    { "MinusCommaFraction", ',', "-,5", -0.5L },
    { "MinusZero", ',', "-0", -0.0L },
    { "ExponentWithoutDigits", ',', "1e", 1.0L },
    { "ExponentSignWithoutDigits", ',', "1e+", 1.0L },
    { "CommaThenExponent", ',', ",e5", 0.0L },
    { "AboveDoubleRange", ',', "1e400", 0xd.a763fc8cb9ff9e6p+1325L },
    { "LargestExponentTinyValue", ',', "1e-4999", 0.0L },
    { "ResultStartText", ',', "23,1", 0xb.8cccccccccccccdp+1L },
    { "UpperExponentWithBlanks", ',', "  2,5E-1  ", 0.25L },
    { "LargestExponentValue", ',',
        "0,0000000000000000000000000000000000000000000000000000000000000000001e4999",
        0xd.72cb2a95c7ef6cdp+16380L },
    { "ExponentLeadingZeros", ',', "1e0000000003", 1000.0L },
    { "NegativeExponentBeyondLimit", ',', "1e-5000", 0.0L },
    { "Subnormal", ',', "1e-4940", ExtendedFromBits(false, 0, 0x663278e62) },
    { "NegativeTinyIsNegativeZero", ',', "-1e-6000", -0.0L },
    { "ManyFractionDigitsMakeZero", ',', "0,0000000001e-5110", 0.0L },
    { "PointLocaleDecimal", '.', "40.0", 40.0L },
    { "PointLocaleLonePoint", '.', "-.", -0.0L },
};

class LocaleRealAcceptedTest : public testing::TestWithParam<LocaleRealCase> { };

TEST_P(LocaleRealAcceptedTest, Value)
{
    const LocaleRealCase& c = GetParam();
    SeparatorScope scope(c.separator);
    long double value = 0.0L;
    // An assertion, not an expectation: after an exception the value would still be the initial
    // 0.0, and comparing it would mislead.
    ASSERT_NO_THROW(value = ParseLocaleReal(c.text));
    // With == a negative zero equals a positive one. Comparing bits makes the sign count, which
    // the rows expecting -0.0L rely on.
    EXPECT_EQ(BitsOf(value), BitsOf(c.value)) << HexOf(value) << " expected " << HexOf(c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, LocaleRealAcceptedTest, testing::ValuesIn(kAcceptedCases), RowName());

struct RejectedCase {
    const char* name;
    char separator;
    // An owning string, unlike the view in LocaleRealCase: one row is put together at run time,
    // and a view of that temporary would dangle. The zero-byte rows use character lists, because a
    // string built from a plain literal would end at the first zero byte.
    std::string text;
};

// Some rows are refused although their mathematical value would fit. MantissaBeyondRange stands
// for 1e-66, but its mantissa alone is 1e4933, above the extended maximum. An exponent of 5000 is
// refused even when the mantissa is zero, whereas 1e4999 is within the exponent limit and fails
// because of its value.
const RejectedCase kRejectedCases[] = {
    { "PointUnderCommaLocale", ',', "40.0" },
    { "Empty", ',', "" },
    { "BlanksOnly", ',', "  " },
    { "Letters", ',', "abc" },
    { "TwoSeparators", ',', "4,5,6" },
    { "ThousandsSeparator", ',', "1.000,5" },
    { "ExponentWithoutMantissa", ',', "e5" },
    { "BlankBeforeExponent", ',', "1 e5" },
    { "BeyondExtendedRange", ',', "1e4999" },
    { "ExponentAboveLimit", ',', "1e5000" },
    { "ExponentAboveLimitWithZeroMantissa", ',', "0e5000" },
    { "LoneSign", ',', "-" },
    { "SignAfterBlanksOnly", ',', "  + " },
    { "BlankAfterSign", ',', "- 5" },
    { "SecondExponent", ',', "1e2e3" },
    { "SeparatorInExponent", ',', "1e2,5" },
    { "TabIsNoBlank", ',', "\t40" },
    { "HexText", ',', "$10" },
    { "MantissaBeyondRange", ',', "1" + std::string(4933, '0') + "e-4999" },
    { "FriezeStartTextUnderPointLocale", '.', "40,0" },
    { "ZeroByteFirst", ',', { '\0', '4', '0' } },
    { "ZeroByteInside", ',', { '4', '\0', '0' } },
    { "ZeroByteLast", ',', { '4', '0', '\0' } },
    { "ZeroByteAfterSeparator", ',', { '4', ',', '\0' } },
};

class LocaleRealRejectedTest : public testing::TestWithParam<RejectedCase> { };

TEST_P(LocaleRealRejectedTest, RaisesEConvertErrorWithTheWholeText)
{
    const RejectedCase& c = GetParam();
    SeparatorScope scope(c.separator);
    // StrEq compares whole strings, so the rows with zero bytes also check that the message is not
    // cut off at the zero.
    EXPECT_THAT([&] { ParseLocaleReal(c.text); },
        ThrowsWithMessage<EConvertError>(testing::StrEq(MessageFor(c.text))));
}

INSTANTIATE_TEST_SUITE_P(Table, LocaleRealRejectedTest, testing::ValuesIn(kRejectedCases), RowName());

// The message carries the text byte for byte, blanks included.
TEST(LocaleRealMessage, ExactTexts)
{
    SeparatorScope scope(',');
    EXPECT_THAT([] { ParseLocaleReal("40.0"); },
        ThrowsWithMessage<EConvertError>(testing::StrEq("'40.0' ist kein gültiger Gleitkommawert")));
    EXPECT_THAT([] { ParseLocaleReal(""); },
        ThrowsWithMessage<EConvertError>(testing::StrEq("'' ist kein gültiger Gleitkommawert")));
    EXPECT_THAT([] { ParseLocaleReal("  "); },
        ThrowsWithMessage<EConvertError>(testing::StrEq("'  ' ist kein gültiger Gleitkommawert")));
    EXPECT_THAT([] { ParseLocaleReal("abc"); },
        ThrowsWithMessage<EConvertError>(testing::StrEq("'abc' ist kein gültiger Gleitkommawert")));
    EXPECT_THAT([] { ParseLocaleReal("4,5,6"); },
        ThrowsWithMessage<EConvertError>(testing::StrEq("'4,5,6' ist kein gültiger Gleitkommawert")));
    // Switches the separator inside the running scope, so the text with a comma becomes the wrong
    // one for the last check.
    SetLocaleDecimalSeparator('.');
    EXPECT_THAT([] { ParseLocaleReal("40,0"); },
        ThrowsWithMessage<EConvertError>(testing::StrEq("'40,0' ist kein gültiger Gleitkommawert")));
}

// Whatever the separator, the same digits give the same value, and only that separator counts.
TEST(LocaleRealSeparator, OnlyTheCurrentSeparatorIsTheDecimalPoint)
{
    // The apostrophe and the semicolon show that the separator may be any of these characters, not
    // just a comma or a point.
    for (const char separator : { ',', '.', '\'', ';' }) {
        SCOPED_TRACE(std::string(1, separator));
        SeparatorScope scope(separator);
        const std::string text = std::string("64") + separator + "29";
        EXPECT_EQ(BitsOf(ParseLocaleReal(text)), BitsOf(0x8.0947ae147ae147bp+3L));
        // Picks a character that differs from the current separator in every round: the point when
        // the comma is in force, otherwise the comma.
        const char other = separator == ',' ? '.' : ',';
        EXPECT_THROW(ParseLocaleReal(std::string("64") + other + "29"), EConvertError);
    }
}

// The caller's floating-point control settings are untouched, also when a value overflows or
// underflows on the way.
TEST(LocaleRealEnvironment, ControlSettingsUnchanged)
{
    SeparatorScope scope(',');
    std::uint16_t controlBefore = 0;
    // Stores the x87 control word, which holds the precision and exception mask bits as well as
    // the rounding direction. fegetround reports the rounding direction alone, so it could not
    // show a changed precision.
    __asm__ volatile("fnstcw %0" : "=m"(controlBefore));
    const int roundingBefore = std::fegetround();
    // These texts return normally: an ordinary value, a subnormal, one that rounds to zero, one
    // above the range of double, and 7e4931, which is still below the maximum of about 1.19e4932.
    for (const char* text : { "40,0", "1e-4940", "1e-4999", "1e400", "7e4931" }) {
        SCOPED_TRACE(text);
        EXPECT_NO_THROW(ParseLocaleReal(text));
    }
    // These leave the parser by an exception, so settings changed on the way must be restored on
    // that path too. 2e4932 is only just too large, while abc fails on its syntax.
    for (const char* text : { "1e4999", "2e4932", "abc" }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseLocaleReal(text), EConvertError);
    }
    // Read once after both loops, so a difference shows that some call changed the word, but not
    // which one.
    std::uint16_t controlAfter = 0;
    __asm__ volatile("fnstcw %0" : "=m"(controlAfter));
    EXPECT_EQ(controlAfter, controlBefore);
    EXPECT_EQ(std::fegetround(), roundingBefore);
}

} // namespace
