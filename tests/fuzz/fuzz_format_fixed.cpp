// FormatFixed on any 80-bit pattern: canonical values, denormals, pseudo-denormals, unnormals,
// pseudo-infinities and pseudo-NaNs. Input: 10 bytes of the value (significand, then sign and
// exponent, as the x87 stores them), then precision, decimals and separator.
// The FPU itself says which patterns are invalid operands (they compare unordered, like a NaN).
#include "calc/format.h"
#include "calc/locale_separator.h"
#include "common/c_locale.h"
#include "fuzz/format_fuzz_support.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace tavrelo;

namespace {

// The separator byte, unless it would read as part of the number's own characters.
char SeparatorFrom(std::uint8_t byte)
{
    const char c = static_cast<char>(byte);
    // The letters are those of NAN, INF and the exponent mark. With one of them as separator, the
    // searches for the separator below could stop at the wrong character.
    if (IsDigit(c) || std::strchr("-EINAF", c) != nullptr || c == '\0')
        return ',';
    return c;
}

long double ReadInCLocale(std::string text, char separator)
{
    // The "C" locale expects a point. `text` is a copy, so the caller keeps its own separator.
    std::replace(text.begin(), text.end(), separator, '.');
    return ReadWithCLocale(text).value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // 10 value bytes and one byte each for precision, decimals and separator.
    if (size < 13)
        return 0;
    long double value = 0;
    std::memcpy(&value, data, 10);
    // Precision runs from 2 to 18 and decimals from 0 to 18: a byte of 16 gives precision 18, and
    // 17 wraps round to 2.
    const int precision = 2 + data[10] % 17;
    const int digits = data[11] % 19;
    const char separator = SeparatorFrom(data[12]);
    // Must come before the call: the separator is shared state, and the previous input may have
    // left another one set.
    SetLocaleDecimalSeparator(separator);
    const std::string text = FormatFixed(value, precision, digits);
    // A failed check aborts, so later checks can build on earlier ones, as `text[0]` does on the
    // text not being empty.
    auto check = [&](bool ok, const char* what) {
        if (!ok)
            FailFormat("FormatFixed", what, value, precision, digits, text);
    };

    const bool invalid = value != value;
    if (invalid) {
        check(text == "NAN", "an invalid operand gives NAN");
        return 0;
    }
    if (std::isinf(value)) {
        check(text == (value < 0 ? "-INF" : "INF"), "infinity");
        return 0;
    }

    // The longest fixed form has a minus, 18 integer digits, the separator and 18 decimals: 1 + 18
    // + 1 + 18 = 38.
    check(!text.empty() && text.size() <= 38, "length 1 to 38");
    for (char c : text)
        check(
            IsDigit(c) || c == '-' || c == 'E' || c == separator, "only digits, '-', 'E' and the separator");
    const bool anyNonZero = text.find_first_of("123456789") != std::string::npos;
    // With 2 decimals, -0.001 shows as zeros and so must have no minus.
    check((text[0] == '-') == (value < 0 && anyNonZero), "minus exactly for a negative value shown non-zero");
    check(text.find('-', 1) == std::string::npos, "one minus at most, in front");

    const std::size_t start = text[0] == '-' ? 1 : 0;
    const std::size_t e = text.find('E');
    std::size_t significant = 0;
    if (e == std::string::npos) {
        const std::size_t point = text.find(separator);
        check((point != std::string::npos) == (digits > 0), "a separator exactly when there are decimals");
        if (digits > 0)
            check(text.size() - point - 1 == static_cast<std::size_t>(digits), "exactly `digits` decimals");
        const std::size_t integerEnd = point == std::string::npos ? text.size() : point;
        check(integerEnd > start, "an integer part");
        check(text[start] != '0' || integerEnd == start + 1, "no leading zeros");
        // Zeros outside the first and last non-zero digit do not count: 1200,50 has 5 significant
        // digits.
        const std::size_t first = text.find_first_of("123456789");
        const std::size_t last = text.find_last_of("123456789");
        if (first != std::string::npos)
            for (std::size_t i = first; i <= last; ++i)
                significant += IsDigit(text[i]) ? 1 : 0;
        check(
            integerEnd - start <= static_cast<std::size_t>(precision), "at most `precision` integer digits");
    } else {
        check(e + 1 < text.size() && text[e + 1] != '0', "exponent without sign or leading zeros");
        // An exponent x stands for x + 1 integer digits: 1,2E2 has 3, too many for precision 2.
        check(
            std::atoi(text.c_str() + e + 1) + 1 > precision, "exponent form only beyond `precision` digits");
        check(text[start] >= '1' && text[start] <= '9', "mantissa starts with a non-zero digit");
        check(text[e - 1] != '0', "no trailing zeros in the mantissa");
        check(e == start + 1 || (text[start + 1] == separator && e > start + 2), "d or d,ddd before E");
        // The separator is taken off: in 1,25E5 the E is at index 4, which leaves 3 digits.
        significant = e == start + 1 ? 1 : e - start - 1;
    }
    check(significant <= static_cast<std::size_t>(precision), "at most `precision` significant digits");

    // The text is the value rounded to the last position shown, within one unit of it.
    const long double shown = ReadInCLocale(text, separator);
    // Rounding up near the largest finite value can give a text that reads back as infinity, which
    // has no distance to measure.
    if (!std::isinf(shown)) {
        const long double magnitude = std::fabs(value);
        // The coarser limit decides, decimals or precision. For 123 at precision 2 the second term
        // is 12.3, enough to cover the true unit of 10.
        const long double unit
            = std::max(std::pow(10.0L, -digits), magnitude * std::pow(10.0L, 1 - precision));
        check(std::fabs(std::fabs(shown) - magnitude) <= unit * (1 + 1e-12L), "within one unit of the value");
    }

    // Only the separator follows LocaleDecimalSeparator().
    SetLocaleDecimalSeparator(separator == '.' ? ',' : '.');
    // The earlier character check leaves no other point or comma in the text, so mapping the
    // separator back is unambiguous.
    std::string again = FormatFixed(value, precision, digits);
    std::replace(again.begin(), again.end(), separator == '.' ? ',' : '.', separator);
    check(again == text, "the same text under another separator");
    return 0;
}
