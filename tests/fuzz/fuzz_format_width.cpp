// FormatWidth on any 80-bit pattern: canonical values, denormals, pseudo-denormals, unnormals,
// pseudo-infinities and pseudo-NaNs. Input: 10 bytes of the value (significand, then sign and
// exponent, as the x87 stores them), then width (0..255) and decimals (0..255).
// The FPU itself says which patterns are invalid operands (they compare unordered, like a NaN).
#include "calc/format.h"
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // 10 value bytes and one byte each for width and decimals.
    if (size < 12)
        return 0;
    long double value = 0;
    std::memcpy(&value, data, 10);
    const int width = data[10];
    const int decimals = data[11];
    const std::string text = FormatWidth(value, width, decimals);
    auto check = [&](bool ok, const char* what) {
        if (!ok)
            FailFormat("FormatWidth", what, value, width, decimals, text);
    };

    // The width is a minimum: a longer number is not cut.
    check(text.size() >= static_cast<std::size_t>(width), "at least `width` characters");
    const std::size_t bodyStart = text.find_first_not_of(' ');
    // Must come before `substr`, which throws when given `npos` as its start.
    check(bodyStart != std::string::npos, "not blank");
    const std::string body = text.substr(bodyStart);
    check(body.find(' ') == std::string::npos, "blanks only in front");
    // The exponent form has a blank of its own in place of a plus sign, so at width 6 the 10
    // characters of " 1.3E+0036" still start with one.
    check(bodyStart == 0 || text.size() == static_cast<std::size_t>(width)
            || text.find('E') != std::string::npos,
        "blanks put in front only up to the width");

    if (value != value) {
        check(body == "Nan", "an invalid operand gives Nan");
        return 0;
    }
    if (std::isinf(value)) {
        check(body == (value < 0 ? "-Inf" : "+Inf"), "infinity");
        return 0;
    }

    for (char c : body)
        check(IsDigit(c) || c == '-' || c == '+' || c == 'E' || c == '.', "only digits, signs, 'E' and '.'");
    // The sign bit counts here, not the digits shown: -0.0 and -0.001 both keep their minus.
    check((body[0] == '-') == std::signbit(value), "minus exactly when the sign bit is set");
    const long double magnitude = std::fabs(value);
    const std::size_t start = body[0] == '-' ? 1 : 0;
    const std::size_t e = body.find('E');
    check((e != std::string::npos) == (magnitude >= 0x1p120L), "exponent form exactly from 2^120 up");

    // The largest distance allowed between the text and the value; each form sets its own.
    long double unit = 0;
    if (e == std::string::npos) {
        const std::size_t point = body.find('.');
        check((point != std::string::npos) == (decimals > 0), "a point exactly when there are decimals");
        if (decimals > 0)
            check(
                body.size() - point - 1 == static_cast<std::size_t>(decimals), "exactly `decimals` decimals");
        const std::size_t integerEnd = point == std::string::npos ? body.size() : point;
        // 2^120 is about 1.33 * 10^36, so a value below it has at most 37 integer digits.
        check(integerEnd > start && integerEnd - start <= 37, "1 to 37 integer digits");
        check(body[start] != '0' || integerEnd == start + 1, "no leading zeros");
        check(body.find('+') == std::string::npos, "no plus sign");
        // Half a unit of the last decimal, and half a unit of the image: 10^(k - 17) <= magnitude * 1e-17.
        unit = 0.5L * std::pow(10.0L, -decimals) + 0.5L * std::max(magnitude, 10.0L) * 1e-17L;
    } else {
        // Width 6 gives 2 digits, width 20 gives 12, and from width 26 on it stays at 18.
        const int significant = std::clamp(width - 8, 2, 18);
        // The 8 are the sign place, the point and the six characters of E+dddd. Width 20 is filled
        // exactly by 12 + 8; width 30 gets 4 more blanks in front of 18 + 8.
        check(text.size()
                == std::max(static_cast<std::size_t>(width), static_cast<std::size_t>(significant + 8)),
            "n + 8 characters, or the width");
        check(start == 1 || bodyStart >= 1, "a blank in place of the sign");
        check(e - start == static_cast<std::size_t>(significant) + 1, "n digits and the point");
        check(body[start] >= '1' && body[start] <= '9' && body[start + 1] == '.', "d.ddd");
        check(body[e + 1] == '+' && body.size() == e + 6, "E+dddd");
        // Starts after the plus sign; `atoi` reads 0036 as decimal 36.
        const int exponent = std::atoi(body.c_str() + e + 2);
        // The form starts at 2^120, about 1.3E+0036, and the largest extended value is about
        // 1.19E+4932.
        check(exponent >= 36 && exponent <= 4932, "exponent from 36 to 4932");
        // At least one unit of the last digit: for 2^120 with 2 digits it is about 1.33 * 10^35,
        // where the true unit is 10^35.
        unit = magnitude * std::pow(10.0L, 1 - significant);
    }

    // The text is the value rounded to the last position shown.
    const long double shown = ReadWithCLocale(body).value;
    // The largest extended value shows as 1.2E+4932, which is beyond the range and reads back as
    // infinity, so its distance cannot be checked.
    if (!std::isinf(shown))
        check(std::fabs(std::fabs(shown) - magnitude) <= unit * (1 + 1e-12L), "close to the value");
    return 0;
}
