#pragma once
// What calc/'s exact conversions know about the extended type, in one place: how an x87 80-bit
// long double lies in memory, and the whole-number powers of ten and five that stay exact in it.
// Internal to calc/: reading and writing decimal text (parse.cpp, format.cpp) and the big numbers
// behind them (big_unsigned.cpp).
//
// The layout, in the first ten bytes of a long double, least significant first:
//   bits 0 to 63    the significand, whose integer bit (bit 63) is stored, not implied: it is set in
//                   every normal value
//   bits 64 to 78   the exponent, biased by 16383: 0 for zero and denormals, 0x7fff for infinities
//                   and NaNs
//   bit 79          the sign
// Read as a whole number, the significand s of a normal value with biased exponent e counts units
// of its last place: the value is s * 2^(e - 16383 - 63). Denormals (e = 0) count the same unit as
// the smallest normal exponent, e = 1, which makes the smallest denormal 2^(1 - 16383 - 63) =
// 2^-16445. The largest finite exponent is 0x7ffe, so the largest finite value lies just below
// 2^16384.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tavrelo::extended {

static_assert(
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
    "x87 80-bit extended expected");

constexpr int kSignificandBits = 64;
// The significand's stored integer bit: set in every normal value, and alone in an infinity's.
constexpr std::uint64_t kIntegerBit = std::uint64_t { 1 } << (kSignificandBits - 1);
constexpr int kExponentBias = 16383;
constexpr std::uint16_t kExponentMask = 0x7fff; // also the exponent of infinities and NaNs
constexpr std::uint16_t kSignBit = 0x8000;

// The exponent of the last place's unit for a normal value's biased exponent, and back.
constexpr int UnitExponent(int biased)
{
    return biased - kExponentBias - (kSignificandBits - 1);
}
constexpr std::int64_t BiasedExponent(std::int64_t unitExponent)
{
    return unitExponent + (kSignificandBits - 1) + kExponentBias;
}

// The unit of a denormal's last place, the smallest denormal: 2^-16445.
constexpr std::int64_t kDenormalUnitExponent = UnitExponent(1);
// The exponent of the top bit of the largest finite value: it lies just below 2^(16383 + 1).
constexpr std::int64_t kMaxExponent = (kExponentMask - 1) - kExponentBias;
static_assert(kDenormalUnitExponent == -16445 && kMaxExponent == 16383);

// The two parts of a value as they lie in memory: the significand and the sign-and-exponent field.
struct Parts {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
};

inline Parts PartsOf(long double value)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    Parts parts;
    std::memcpy(&parts.significand, bytes, sizeof parts.significand);
    std::memcpy(&parts.signExponent, bytes + sizeof parts.significand, sizeof parts.signExponent);
    return parts;
}

// The value with these parts; the bytes beyond the ten are zero.
inline long double ValueOf(Parts parts)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &parts.significand, sizeof parts.significand);
    std::memcpy(bytes + sizeof parts.significand, &parts.signExponent, sizeof parts.signExponent);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// 2^64 = 18446744073709551616 lies between 10^19 and 10^20: every whole number of up to 19 decimal
// digits fits a significand, and so does every power of ten up to 10^19.
constexpr int kExactDigits = 19;

// 10^0 to 10^19.
inline constexpr std::array<std::uint64_t, kExactDigits + 1> kPowersOfTen = [] {
    std::array<std::uint64_t, kExactDigits + 1> powers {};
    std::uint64_t power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// 5^27 = 7450580596923828125 < 2^63 < 5^28: the largest power of five in one 64-bit word, and one
// that a significand (below 2^64) can be multiplied by within 127 bits. Since 10^p = 5^p * 2^p, the
// powers of ten up to 10^27 are exact extended values too.
constexpr int kLargestPowerOfFive = 27;

// 5^exponent for 0 <= exponent <= kLargestPowerOfFive.
constexpr std::uint64_t PowerOfFive(int exponent)
{
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 5;
    return power;
}
static_assert(PowerOfFive(kLargestPowerOfFive) == 7450580596923828125ULL
    && PowerOfFive(kLargestPowerOfFive) < kIntegerBit
    && PowerOfFive(kLargestPowerOfFive) > std::numeric_limits<std::uint64_t>::max() / 5);

// 10^exponent as an extended value, for 0 <= exponent <= kLargestPowerOfFive, exact: from the
// table up to 10^19, beyond it 10^19 * 10^(exponent - 19), a product whose every bit the
// significand keeps.
constexpr long double ExactPowerOfTen(int exponent)
{
    const auto index = static_cast<std::size_t>(exponent);
    if (exponent <= kExactDigits)
        return static_cast<long double>(kPowersOfTen[index]);
    return static_cast<long double>(kPowersOfTen[kExactDigits])
        * static_cast<long double>(kPowersOfTen[index - kExactDigits]);
}
static_assert(ExactPowerOfTen(kLargestPowerOfFive)
    == static_cast<long double>(PowerOfFive(kLargestPowerOfFive))
        * static_cast<long double>(std::uint64_t { 1 } << kLargestPowerOfFive));

} // namespace tavrelo::extended
