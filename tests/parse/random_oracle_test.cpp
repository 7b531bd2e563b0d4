// Random decimal texts, read by both real parsers and by an independent reference (the C library in
// an explicit "C" locale). The parsers round exactly everywhere, so the bits must agree everywhere:
// in the range of up to 19 significant digits with powers up to 10^+-27, and beyond it, down into
// the subnormals and up to overflow.
#include "calc/errors.h"
#include "calc/locale_separator.h"
#include "calc/parse.h"
#include "common/bits.h"
#include "parse_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace tavrelo;

namespace {

struct GeneratedText {
    std::string text; // with '.' as the point
    std::int64_t exponent = 0; // as written; 0 without one
};

enum class Exponent { Written, Omitted };

class TextGenerator {
public:
    explicit TextGenerator(std::uint64_t seed)
        : m_random(seed)
    {
    }

    // Up to three leading zeros, the significant digits (the first one not 0), the trailing zeros,
    // a point somewhere or none, and then an exponent that makes the power of ten p (exponent
    // minus digits after the point), or no exponent (p is then ignored).
    GeneratedText Next(int significantDigits, int trailingZeros, Exponent exponent, std::int64_t p)
    {
        std::string digits(static_cast<std::size_t>(Below(4)), '0');
        digits += static_cast<char>('1' + Below(9));
        for (int i = 1; i < significantDigits; ++i)
            digits += static_cast<char>('0' + Below(10));
        digits.append(static_cast<std::size_t>(trailingZeros), '0');

        const auto point = static_cast<std::size_t>(Below(static_cast<int>(digits.size()) + 2));
        const bool hasPoint = point <= digits.size();
        const std::int64_t fraction = hasPoint ? static_cast<std::int64_t>(digits.size() - point) : 0;
        if (hasPoint)
            digits.insert(point, ".");

        static const char* const kSigns[] = { "", "+", "-" };
        GeneratedText generated { std::string(static_cast<std::size_t>(Below(3)), ' '), 0 };
        generated.text += kSigns[Below(3)];
        generated.text += digits;
        if (exponent == Exponent::Written) {
            generated.exponent = p + fraction;
            generated.text += Below(2) == 0 ? "e" : "E";
            if (generated.exponent >= 0 && Below(2) == 0)
                generated.text += '+';
            generated.text += std::to_string(generated.exponent);
        }
        return generated;
    }

    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    std::int64_t Between(std::int64_t low, std::int64_t high)
    {
        return std::uniform_int_distribution<std::int64_t>(low, high)(m_random);
    }

private:
    std::mt19937_64 m_random;
};

std::string WithSeparator(std::string text, char separator)
{
    for (auto& c : text)
        if (c == '.')
            c = separator;
    return text;
}

// Both parsers against the reference. Overflow is EOverflow for one, EConvertError for the other.
void ExpectBothAgreeWithReference(const GeneratedText& generated)
{
    SCOPED_TRACE(generated.text);
    const OracleResult reference = ReadWithCLocale(generated.text);
    ASSERT_TRUE(reference.consumedAll);
    const bool overflow = reference.rangeError && std::isinf(reference.value);

    if (overflow) {
        EXPECT_THROW(ParseStrictReal(generated.text), EOverflow);
    } else {
        const StrictRealResult strict = ParseStrictReal(generated.text);
        EXPECT_EQ(strict.errorPosition, 0);
        EXPECT_EQ(BitsOf(strict.value), BitsOf(reference.value))
            << HexOf(strict.value) << " expected " << HexOf(reference.value);
    }

    if (generated.exponent > 4999)
        return;
    const std::string localeText = WithSeparator(generated.text, ',') + " ";
    if (overflow) {
        EXPECT_THROW(ParseLocaleReal(localeText), EConvertError);
    } else {
        long double value = 0.0L;
        EXPECT_NO_THROW(value = ParseLocaleReal(localeText));
        EXPECT_EQ(BitsOf(value), BitsOf(reference.value))
            << HexOf(value) << " expected " << HexOf(reference.value);
    }
}

class RandomAgainstReference : public testing::Test {
private:
    SeparatorScope m_comma { ',' };
};

// Up to 19 significant digits (trailing zeros included) and a power of ten within +-27: the
// range where the value is defined as the exactly rounded decimal.
TEST_F(RandomAgainstReference, ExactlyDefinedRange)
{
    TextGenerator generator(12345);
    for (int i = 0; i < 200000 && !HasFailure(); ++i) {
        const int significant = 1 + generator.Below(19);
        const int trailingZeros = generator.Below(20 - significant);
        // Without an exponent the point alone sets p: at most 22 digits after it.
        const Exponent exponent = generator.Below(3) == 0 ? Exponent::Omitted : Exponent::Written;
        ExpectBothAgreeWithReference(
            generator.Next(significant, trailingZeros, exponent, generator.Between(-27, 27)));
    }
}

// Long mantissas and powers across the whole extended range: the exact big-number path,
// subnormals, rounding to zero and overflow.
TEST_F(RandomAgainstReference, WholeRange)
{
    TextGenerator generator(67890);
    for (int i = 0; i < 6000 && !HasFailure(); ++i) {
        const int significant = generator.Below(4) == 0 ? 1 + generator.Below(19) : 20 + generator.Below(60);
        const int trailingZeros = generator.Below(4);
        // p from the power of ten of the first significant digit.
        const std::int64_t leading = generator.Between(-4955, 4935);
        const std::int64_t p = leading - (significant - 1) - trailingZeros;
        ExpectBothAgreeWithReference(generator.Next(significant, trailingZeros, Exponent::Written, p));
    }
}

} // namespace
