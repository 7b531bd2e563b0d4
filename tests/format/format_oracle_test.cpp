// Random values against the C library's printf (exact for long double, ties to even, here under the
// "C" locale only): the decimal image both formatters start from, and the texts built on it.
#include "calc/format.h"

#include "common/bits.h"
#include "format_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace tavrelo;

namespace {

// Significant digits and the decimal exponent of the first one: 1.5 is {"15", 0}.
struct Digits {
    std::string significant; // no leading or trailing zeros; empty for zero
    int exponent = 0;
    friend bool operator==(const Digits&, const Digits&) = default;
};

void PrintTo(const Digits& d, std::ostream* os)
{
    *os << "0." << d.significant << "e" << (d.exponent + 1);
}

Digits Trimmed(std::string digits, int exponent)
{
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    exponent -= static_cast<int>(first);
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return { digits, exponent };
}

// The first `count` significant digits of |value|, rounded to nearest with ties to even, from "%.*Le".
Digits OracleDigits(long double value, int count)
{
    const std::string text = PrintfInCLocale("%.*Le", count - 1, std::fabs(value));
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    if (digits.size() > 1)
        digits.erase(1, 1); // the point
    return Trimmed(digits, std::atoi(text.c_str() + e + 1));
}

// Reads a formatter's text back into digits: "-1,2346E5", "0,013", " 1.3E+0036".
Digits TextDigits(std::string text, char separator)
{
    text.erase(0, text.find_first_not_of(' '));
    if (!text.empty() && text[0] == '-')
        text.erase(0, 1);
    int exponentPart = 0;
    const std::size_t e = text.find('E');
    if (e != std::string::npos) {
        exponentPart = std::atoi(text.c_str() + e + 1);
        text.erase(e);
    }
    const std::size_t point = text.find(separator);
    const int integerDigits = static_cast<int>(point == std::string::npos ? text.size() : point);
    if (point != std::string::npos)
        text.erase(point, 1);
    return Trimmed(text, integerDigits - 1 + exponentPart);
}

// The first `count` digits of an image, rounded half up on the next one (count may be 0).
Digits RoundedHalfUp(const Digits& image, int count)
{
    if (count < 0 || image.significant.empty())
        return {};
    std::string kept = image.significant.substr(0, static_cast<std::size_t>(count));
    int exponent = image.exponent;
    if (static_cast<std::size_t>(count) < image.significant.size()
        && image.significant[static_cast<std::size_t>(count)] >= '5') {
        int i = count - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            kept.insert(0, "1");
            ++exponent;
        } else {
            ++kept[static_cast<std::size_t>(i)];
        }
    }
    return Trimmed(kept, exponent);
}

class RandomValues {
public:
    // Finite canonical extended values: the full exponent range, the calculator's magnitudes,
    // doubles, and values a few units in the last place around short decimal ties.
    long double Next()
    {
        const bool negative = (m_rng() & 1) != 0;
        const std::uint64_t significand = m_rng() | 0x8000000000000000u;
        switch (m_rng() % 4) {
        case 0:
            return ExtendedFromBits(negative, static_cast<std::uint16_t>(m_rng() % 0x7ffe + 1), significand);
        case 1:
            return ExtendedFromBits(
                negative, static_cast<std::uint16_t>(16383 - 12 + m_rng() % 140), significand);
        case 2: {
            double d;
            do {
                const std::uint64_t bits = m_rng();
                std::memcpy(&d, &bits, sizeof d);
            } while (!std::isfinite(d));
            return d;
        }
        default: {
            // d.dd5 * 10^x for a small x, then a few steps of the last place either way.
            const std::string tie
                = std::to_string(m_rng() % 1000) + "5e" + std::to_string(int(m_rng() % 24) - 12);
            long double value = NearestExtended(tie.c_str());
            const long double direction = (m_rng() & 1) ? 1.0L : -1.0L;
            for (auto steps = m_rng() % 4; steps > 0; --steps)
                value = std::nextafter(value, direction * std::numeric_limits<long double>::infinity());
            if ((m_rng() & 1) != 0)
                value = static_cast<double>(value);
            return negative ? -value : value;
        }
        }
    }
    std::uint64_t Below(std::uint64_t bound) { return m_rng() % bound; }

private:
    std::mt19937_64 m_rng { 20240611 };
};

constexpr int kRandomValues = 20000;

// The oracle itself must round exact ties to even, as both images do.
TEST(FormatOracle, PrintfRoundsExactTiesToEven)
{
    EXPECT_EQ(PrintfInCLocale("%.*Lf", 2, 0.125L), "0.12");
    EXPECT_EQ(PrintfInCLocale("%.*Lf", 2, 0.375L), "0.38");
    EXPECT_EQ(PrintfInCLocale("%.*Le", 17, 1000000000000000005.0L), "1.00000000000000000e+18");
    EXPECT_EQ(PrintfInCLocale("%.*Le", 17, 1000000000000000015.0L), "1.00000000000000002e+18");
    EXPECT_EQ(PrintfInCLocale("%.*Lf", 0, 10000000000000000025.0L), "10000000000000000025");
}

TEST(FormatFixedOracle, RetainedDigitsOfTheEighteenDigitImage)
{
    SeparatorScope comma(',');
    RandomValues values;
    for (int i = 0; i < kRandomValues; ++i) {
        const long double value = values.Next();
        const int precision = 2 + static_cast<int>(values.Below(17));
        const int digits = static_cast<int>(values.Below(19));
        const std::string text = FormatFixed(value, precision, digits);
        SCOPED_TRACE(
            HexOf(value) + " (" + std::to_string(precision) + ", " + std::to_string(digits) + ") -> " + text);

        const Digits image = OracleDigits(value, 18);
        const int integerDigits = image.exponent + 1; // at 18 digits; 0 or less below 1
        const Digits expected = RoundedHalfUp(image, std::min(integerDigits + digits, precision));
        ASSERT_EQ(TextDigits(text, ','), expected);
        EXPECT_EQ(text[0] == '-', value < 0 && !expected.significant.empty());
        const bool exponentForm = expected.exponent + 1 > precision;
        EXPECT_EQ(text.find('E') != std::string::npos, exponentForm);
        if (!exponentForm && digits > 0) {
            EXPECT_EQ(text.size() - text.find(','), static_cast<std::size_t>(digits) + 1);
        }
    }
}

// floor(|value|) in decimal: exact through the integer conversion below 2^63, and printf above,
// where every extended value is a whole number.
std::string FloorDigits(long double magnitude)
{
    if (magnitude < 0x1p63L)
        return std::to_string(static_cast<std::uint64_t>(magnitude));
    return PrintfInCLocale("%.*Lf", 0, magnitude);
}

bool AtLeastSixteenTimesPowerOfTen(long double magnitude, int power)
{
    const std::string floor = FloorDigits(magnitude);
    const std::string bound = "16" + std::string(static_cast<std::size_t>(power), '0');
    return floor.size() != bound.size() ? floor.size() > bound.size() : floor >= bound;
}

// The magnitude rounded to whole multiples of 10^(scale - 17), ties to even. "%.30Le" gives the
// exponent of the first digit exactly: no extended value lies within 10^-30 of a power of ten
// without being it.
Digits ImageDigits(long double magnitude, int scale)
{
    const int firstDigit = OracleDigits(magnitude, 31).exponent;
    return OracleDigits(magnitude, firstDigit - (scale - 17) + 1);
}

std::string WholeDigits(const Digits& d)
{
    return d.significant + std::string(static_cast<std::size_t>(d.exponent + 1) - d.significant.size(), '0');
}

TEST(FormatWidthOracle, ImageAtItsOwnDecimals)
{
    RandomValues values;
    int exponentForms = 0;
    for (int i = 0; i < kRandomValues; ++i) {
        const long double value = values.Next();
        const long double magnitude = std::fabs(value);
        const std::string sign = std::signbit(value) ? "-" : "";
        SCOPED_TRACE(HexOf(value));

        int scale = 0;
        if (magnitude >= 16) {
            scale = std::ilogb(magnitude) * 19728 / 65536;
            if (AtLeastSixteenTimesPowerOfTen(magnitude, scale))
                ++scale;
        }
        if (scale < 36) {
            const int places = 17 - scale;
            if (places >= 0) {
                EXPECT_EQ(FormatWidth(value, 0, places), sign + PrintfInCLocale("%.*Lf", places, magnitude));
            } else {
                EXPECT_EQ(FormatWidth(value, 0, 0), sign + WholeDigits(ImageDigits(magnitude, scale)));
            }
        } else {
            // 18 or 19 significant digits in the image, then half up to the width's 18.
            ++exponentForms;
            const Digits expected = RoundedHalfUp(ImageDigits(magnitude, scale), 18);
            const std::string text = FormatWidth(value, 26, 2);
            EXPECT_EQ(TextDigits(text, '.'), expected) << text;
            EXPECT_EQ(text.size(), 26u);
            EXPECT_EQ(text[0], std::signbit(value) ? '-' : ' ');
        }
    }
    EXPECT_GT(exponentForms, 0);
}

// 18 significant digits are more than a double needs: the fixed text reads back to the same bits.
TEST(FormatFixedOracle, DoublesReadBackToTheSameBits)
{
    SeparatorScope dot('.');
    std::mt19937_64 rng(77);
    for (int i = 0; i < kRandomValues; ++i) {
        double value;
        const std::uint64_t bits = rng();
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value) || std::fabs(value) < 0.1)
            continue; // below 0.1 the 18 decimals hold fewer than 18 digits
        const std::string text = FormatFixed(value, 18, 18);
        SCOPED_TRACE(text);
        EXPECT_EQ(BitsOf(static_cast<double>(NearestExtended(text.c_str()))), BitsOf(value));
    }
}

} // namespace
