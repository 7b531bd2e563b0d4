#pragma once
// The exact decimal expansion of a binary value n * 2^k, for building texts that lie exactly
// halfway between two neighbouring extended values, or a hair to either side. Deliberately
// simple (base 10^9, one small factor at a time) and sharing nothing with the parser.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrelo {

__extension__ typedef unsigned __int128 WideUnsigned;

struct ExactDecimal {
    std::string digits; // no leading or trailing zeros; empty for 0
    std::int64_t exponent = 0; // the value is digits * 10^exponent
};

inline ExactDecimal ExactDecimalOf(WideUnsigned n, int binaryExponent)
{
    constexpr std::uint64_t kBase = 1000000000; // 10^9 per limb, least significant first
    std::vector<std::uint64_t> limbs;
    for (; n != 0; n /= kBase)
        limbs.push_back(static_cast<std::uint64_t>(n % kBase));
    const auto multiply = [&limbs](std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t product = limb * factor + carry; // < 10^9 * 2^30 + carry
            limb = product % kBase;
            carry = product / kBase;
        }
        for (; carry != 0; carry /= kBase)
            limbs.push_back(carry % kBase);
    };
    // n * 2^k = n * 2^k for k >= 0, and n * 5^-k * 10^k for k < 0.
    ExactDecimal result;
    for (int k = binaryExponent; k > 0; --k)
        multiply(2);
    for (int k = binaryExponent; k < 0; ++k)
        multiply(5);
    result.exponent = std::min(binaryExponent, 0);

    std::string text;
    for (auto limb = limbs.rbegin(); limb != limbs.rend(); ++limb) {
        std::string part = std::to_string(*limb);
        if (!text.empty())
            part.insert(0, 9 - part.size(), '0');
        text += part;
    }
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
        ++result.exponent;
    }
    result.digits = text;
    return result;
}

// The decimal digits plus one in the last place (9s carry over, "999" gives "1000").
inline std::string IncrementedDigits(std::string digits)
{
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
    return digits;
}

} // namespace tavrelo
