#pragma once
// Comparing x87 extended values by their 80 value bits (the 6 padding bytes of a long double hold
// noise), and doubles by their 64 bits. Failures print %La / %a and the raw fields. The tests, the
// fuzzers and the benchmarks' result checks all compare through here.
#include "c_locale.h" // beside this file, so that code outside tests/ can include it too

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <ostream>
#include <string>

namespace tavrelo {

static_assert(std::numeric_limits<long double>::digits == 64, "x87 80-bit extended expected");

struct ExtendedBits {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

inline ExtendedBits BitsOf(long double value)
{
    ExtendedBits bits;
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::memcpy(&bits.significand, bytes, 8);
    std::memcpy(&bits.signExponent, bytes + 8, 2);
    return bits;
}

// The same extended value bit for bit: tells -0 from 0, and one NaN payload from another.
inline bool SameBits(long double a, long double b)
{
    return BitsOf(a) == BitsOf(b);
}

inline long double ExtendedFromBits(bool negative, std::uint16_t biasedExponent, std::uint64_t significand)
{
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint16_t signExponent
        = static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | (biasedExponent & 0x7fffu));
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

inline std::uint64_t BitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Hex float text with a '.', whatever the process's C locale says (the suites also run under German).
template <typename Value> inline std::string HexOfInCLocale(const char* format, Value value)
{
    const CLocaleScope scope;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

inline std::string HexOf(long double value)
{
    return HexOfInCLocale("%La", value);
}

inline std::string HexOf(double value)
{
    return HexOfInCLocale("%a", value);
}

inline void PrintTo(const ExtendedBits& bits, std::ostream* os)
{
    long double value;
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &bits.significand, 8);
    std::memcpy(bytes + 8, &bits.signExponent, 2);
    std::memcpy(&value, bytes, sizeof value);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s (sign/exponent 0x%04x, significand 0x%016llx)",
        HexOf(value).c_str(), static_cast<unsigned>(bits.signExponent),
        static_cast<unsigned long long>(bits.significand));
    *os << buffer;
}

} // namespace tavrelo
