// Rounding at the exact midpoint between two neighbouring extended values, and a hair to either
// side of it, for both real parsers: below gives the lower neighbour, above the upper one, and the
// midpoint itself the neighbour with the even significand.
#include "calc/errors.h"
#include "calc/locale_separator.h"
#include "calc/parse.h"
#include "common/bits.h"
#include "common/row_name.h"
#include "exact_decimal.h"
#include "parse_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

TEST(ExactDecimal, KnownExpansions)
{
    const auto check = [](WideUnsigned n, int k, const char* digits, std::int64_t exponent) {
        const ExactDecimal d = ExactDecimalOf(n, k);
        EXPECT_EQ(d.digits, digits) << static_cast<unsigned long long>(n) << " * 2^" << k;
        EXPECT_EQ(d.exponent, exponent) << static_cast<unsigned long long>(n) << " * 2^" << k;
    };
    check(3, -1, "15", -1);
    check(1, -3, "125", -3);
    check(5, 3, "4", 1);
    check(1, 64, "18446744073709551616", 0);
    check((WideUnsigned { 1 } << 64) + 1, 0, "18446744073709551617", 0);
    check(0, 5, "", 0);
    EXPECT_EQ(IncrementedDigits("129"), "130");
    EXPECT_EQ(IncrementedDigits("999"), "1000");
}

// No value stands for overflow: the text is beyond the extended range.
using Expected = std::optional<long double>;

struct HalfwayCase {
    const char* name;
    long double lower; // the upper neighbour is the next extended value (infinity after max)
};

const HalfwayCase kHalfwayCases[] = {
    { "OneAndItsSuccessor", 1.0L },
    { "OddSignificandAboveOne", std::nextafter(1.0L, 2.0L) },
    { "BelowPowerOfTwo", std::nextafter(2.0L, 0.0L) },
    // Integers whose midpoint has 19 significant digits times 10 or 100: no more than one
    // rounding for the whole conversion.
    { "NineteenDigitsTimesTen", 0x1p65L + 16 },
    { "EighteenDigitsTimesHundred", 0x1p66L + 32 },
    { "LargeNormal", 0x8.123456789abcdefp+1000L },
    { "SmallNormal", 0xf.edcba9876543210p-5000L },
    { "LargestFinite", std::numeric_limits<long double>::max() },
    { "SmallestNormalFromBelow", std::nextafter(std::numeric_limits<long double>::min(), 0.0L) },
    { "SmallestNormal", std::numeric_limits<long double>::min() },
    { "HalfTheSmallestSubnormal", 0.0L },
    { "AboveSmallestSubnormal", std::numeric_limits<long double>::denorm_min() },
    { "MidSubnormal", ExtendedFromBits(false, 0, 0x0123456789abcdefu) },
};

struct HalfwayTexts {
    ExactDecimal midpoint;
    Expected atMidpoint;
    Expected below;
    Expected above;
};

HalfwayTexts TextsFor(long double lower)
{
    const ExtendedBits bits = BitsOf(lower);
    const int biased = bits.signExponent & 0x7fff;
    const int unit = biased == 0 ? -16445 : biased - 16383 - 63;
    const long double upper = std::nextafter(lower, kInfinity);

    HalfwayTexts texts;
    texts.midpoint = ExactDecimalOf((WideUnsigned { bits.significand } << 1) + 1, unit - 1);
    texts.below = lower;
    texts.above = std::isinf(upper) ? Expected() : Expected(upper);
    const bool lowerIsEven = (bits.significand & 1) == 0;
    texts.atMidpoint = lowerIsEven ? texts.below : texts.above;
    return texts;
}

// digits * 10^exponent, written with one digit before the point.
std::string Written(const std::string& digits, std::int64_t exponent, char point)
{
    std::string text = digits.substr(0, 1);
    text += point;
    text += digits.substr(1);
    return text + "e" + std::to_string(exponent + static_cast<std::int64_t>(digits.size()) - 1);
}

struct Probe {
    const char* where;
    std::string digits;
    std::int64_t exponent;
    Expected expected;
};

// Texts that write the mantissa as a whole number of at most 4932 digits, with a power above
// 10^-5120: the only ones that stand for their exact decimal value.
std::vector<Probe> ProbesFor(const HalfwayCase& c)
{
    const HalfwayTexts t = TextsFor(c.lower);
    const std::string& digits = t.midpoint.digits;
    const std::int64_t exponent = t.midpoint.exponent;
    const auto size = static_cast<std::int64_t>(digits.size());
    std::vector<Probe> probes;
    constexpr std::int64_t kLongestMantissa = 4932;
    constexpr std::int64_t kLowestPower = -5119;
    constexpr std::int64_t kTail = 30;
    if (size <= kLongestMantissa && exponent >= kLowestPower)
        probes.push_back({ "midpoint", digits, exponent, t.atMidpoint });
    if (size + kTail + 1 <= kLongestMantissa && exponent - kTail - 1 >= kLowestPower) {
        // The last digit (a 5 or an even one, never 0) lowered by one, then 9s; or 0s, then a 1.
        std::string below = digits;
        --below.back();
        probes.push_back({ "below", below + std::string(kTail, '9'), exponent - kTail, t.below });
        probes.push_back({ "above", digits + std::string(kTail, '0') + "1", exponent - kTail - 1, t.above });
    } else {
        // Too long to write out: cut the midpoint short (below it), and add one to the last digit
        // kept (above it). Many digits are still kept, far more than a hair's difference needs.
        const std::int64_t leading = size - 1 + exponent;
        const std::int64_t kept = std::min<std::int64_t>(4000, leading - kLowestPower);
        EXPECT_GE(kept, 40) << "the case leaves too few digits to tell the sides apart";
        const std::string cut = digits.substr(0, static_cast<std::size_t>(kept));
        const std::int64_t cutExponent = exponent + size - kept;
        probes.push_back({ "below", cut, cutExponent, t.below });
        probes.push_back({ "above", IncrementedDigits(cut), cutExponent, t.above });
    }
    return probes;
}

class HalfwayTest : public testing::TestWithParam<HalfwayCase> { };

TEST_P(HalfwayTest, StrictReal)
{
    for (const Probe& probe : ProbesFor(GetParam())) {
        for (const bool negative : { false, true }) {
            const std::string text = (negative ? "-" : "") + Written(probe.digits, probe.exponent, '.');
            SCOPED_TRACE(std::string(probe.where) + ": " + text.substr(0, 40) + "...");
            if (!probe.expected) {
                EXPECT_THROW(ParseStrictReal(text), EOverflow);
                continue;
            }
            const long double expected = negative ? -*probe.expected : *probe.expected;
            const StrictRealResult result = ParseStrictReal(text);
            EXPECT_EQ(result.errorPosition, 0);
            EXPECT_EQ(BitsOf(result.value), BitsOf(expected))
                << HexOf(result.value) << " expected " << HexOf(expected);
        }
    }
}

TEST_P(HalfwayTest, LocaleReal)
{
    SeparatorScope comma(',');
    for (const Probe& probe : ProbesFor(GetParam())) {
        const std::string text = Written(probe.digits, probe.exponent, ',');
        SCOPED_TRACE(std::string(probe.where) + ": " + text.substr(0, 40) + "...");
        if (!probe.expected) {
            EXPECT_THROW(ParseLocaleReal(text), EConvertError);
            continue;
        }
        long double value = 0.0L;
        EXPECT_NO_THROW(value = ParseLocaleReal(text));
        EXPECT_EQ(BitsOf(value), BitsOf(*probe.expected))
            << HexOf(value) << " expected " << HexOf(*probe.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Neighbours, HalfwayTest, testing::ValuesIn(kHalfwayCases), RowName());

// The midpoints that cannot be written out exactly are exactly the ones whose mantissa would be
// beyond the extended range: they overflow instead of rounding.
TEST(HalfwayUnwritable, MidpointMantissaOverflows)
{
    for (const long double lower : { std::numeric_limits<long double>::max(),
             std::nextafter(std::numeric_limits<long double>::min(), 0.0L), 0.0L }) {
        const HalfwayTexts t = TextsFor(lower);
        const std::string text = t.midpoint.digits + "e" + std::to_string(t.midpoint.exponent);
        SCOPED_TRACE(HexOf(lower));
        ASSERT_GE(t.midpoint.digits.size(), 4933u);
        EXPECT_THROW(ParseStrictReal(text), EOverflow);
    }
}

} // namespace
