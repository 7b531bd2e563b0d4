#include "calc/extended_trig.h"

#include "calc/extended_layout.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tavrelo {

namespace {

// A value as the unevaluated sum hi + lo with |lo| at most half an ulp of hi: about 128 bits.
struct Pair {
    long double hi = 0.0L;
    long double lo = 0.0L;
};

Pair QuickTwoSum(long double a, long double b) // |a| >= |b|
{
    const long double s = a + b;
    return { s, b - (s - a) };
}

Pair TwoSum(long double a, long double b)
{
    const long double s = a + b;
    const long double bb = s - a;
    return { s, (a - (s - bb)) + (b - bb) };
}

// Splits a into two halves of 32 bits each, so that their products are exact.
Pair Split(long double a)
{
    const long double c = 4294967297.0L * a; // 2^32 + 1
    const long double hi = c - (c - a);
    return { hi, a - hi };
}

Pair TwoProduct(long double a, long double b)
{
    const long double p = a * b;
    const Pair x = Split(a);
    const Pair y = Split(b);
    return { p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo };
}

Pair Add(Pair a, Pair b)
{
    Pair s = TwoSum(a.hi, b.hi);
    const Pair t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = QuickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return QuickTwoSum(s.hi, s.lo);
}

Pair Negate(Pair a)
{
    return { -a.hi, -a.lo };
}

Pair Multiply(Pair a, Pair b)
{
    Pair p = TwoProduct(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return QuickTwoSum(p.hi, p.lo);
}

// a / n for a whole number n small enough to be exact in a long double.
Pair DivideBy(Pair a, long double n)
{
    const long double q1 = a.hi / n;
    const Pair p = TwoProduct(q1, n);
    const long double rest = ((a.hi - p.hi) - p.lo) + a.lo;
    return QuickTwoSum(q1, rest / n);
}

Pair Divide(Pair a, Pair b)
{
    const long double q1 = a.hi / b.hi;
    Pair r = Add(a, Negate(Multiply(b, { q1, 0.0L })));
    const long double q2 = r.hi / b.hi;
    r = Add(r, Negate(Multiply(b, { q2, 0.0L })));
    const long double q3 = r.hi / b.hi;
    return Add(QuickTwoSum(q1, q2), { q3, 0.0L });
}

// Below this share of the sum a series term no longer counts: far below the pair's 128 bits.
constexpr long double kNegligible = 0x1p-130L;

// sin y and cos y for |y| <= pi/4 (and a little beyond) by their series, summed in pairs.
Pair SinSeries(Pair y)
{
    const Pair minusSquare = Negate(Multiply(y, y));
    Pair term = y;
    Pair sum = y;
    for (int k = 1; k < 40; ++k) {
        term = DivideBy(Multiply(term, minusSquare), static_cast<long double>((2 * k) * (2 * k + 1)));
        sum = Add(sum, term);
        if (std::fabs(term.hi) <= std::fabs(sum.hi) * kNegligible)
            break;
    }
    return sum;
}

Pair CosSeries(Pair y)
{
    const Pair minusSquare = Negate(Multiply(y, y));
    Pair term { 1.0L, 0.0L };
    Pair sum { 1.0L, 0.0L };
    for (int k = 1; k < 40; ++k) {
        term = DivideBy(Multiply(term, minusSquare), static_cast<long double>((2 * k - 1) * (2 * k)));
        sum = Add(sum, term);
        if (std::fabs(term.hi) <= kNegligible)
            break;
    }
    return sum;
}

// The bits of 2/pi, 32 at a time from the point on: 2/pi = sum of kTwoOverPi[j] * 2^(-32 (j + 1)).
// As many as an argument below 2^1024 reaches.
constexpr std::array<std::uint32_t, 44> kTwoOverPi = { 0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0,
    0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561, 0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c,
    0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484, 0xe99c7026, 0xb45f7e41, 0x3991d639, 0x835339f4,
    0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f, 0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7,
    0x4f463f66, 0x9e5fea2d, 0x7527bac7, 0xebe5f17b, 0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08,
    0x56033046, 0xfc7b6bab, 0xf0cfbc20, 0x9af4361d, 0xa9e39161, 0x5ee61b08, 0x6599855f, 0x14a06840 };

// pi/2 as a pair: the extended value nearest to it and the rest.
constexpr Pair kHalfPi { 0xc90fdaa22168c235p-63L, -0xece675d1fc8f8cbbp-129L };

// Words of 2/pi multiplied in per argument: enough that the fraction keeps more than 120 bits
// beyond the closest an extended argument comes to a multiple of pi/2.
constexpr int kWindowWords = 12;
constexpr int kProductWords = kWindowWords + 2;

// The reduced argument y = r - q pi/2 with |y| <= pi/4 (a pair) and the quadrant q mod 4, for a
// positive finite r below 2^1024.
struct Reduced {
    Pair y;
    unsigned quadrant = 0;
};

Reduced Reduce(long double r)
{
    if (r <= 0x1.921fb54442d18469p-1L) // pi/4, rounded down
        return { { r, 0.0L }, 0 };

    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &r, sizeof r);
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    // r = significand * 2^unit, and 2^unit * 2^(-32 (j + 1)) from word j of 2/pi.
    const int unit = extended::UnitExponent(signExponent & extended::kExponentMask);
    // Words before `first` only add multiples of 4 to r * 2/pi, which the quadrant does not see.
    const int first = unit < 34 ? 0 : (unit - 34) / 32 + 1;

    // product = significand * (words first .. first + kWindowWords - 1), least significant word
    // first; its unit is 2^(unit - 32 (first + kWindowWords)).
    std::array<std::uint32_t, kProductWords> product {};
    const std::uint64_t parts[2] = { significand & 0xffffffffu, significand >> 32 };
    for (int i = 0; i < 2; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < kWindowWords; ++j) {
            const std::uint64_t word = kTwoOverPi[static_cast<std::size_t>(first + kWindowWords - 1 - j)];
            const std::size_t at = static_cast<std::size_t>(i + j);
            const std::uint64_t sum = parts[i] * word + product[at] + carry;
            product[at] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        product[static_cast<std::size_t>(i + kWindowWords)] = static_cast<std::uint32_t>(carry);
    }
    const int point = 32 * (first + kWindowWords) - unit; // bits below the binary point
    const auto bit = [&](int index) -> unsigned {
        if (index < 0 || index >= 32 * kProductWords)
            return 0;
        return (product[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1u;
    };

    Reduced reduced;
    reduced.quadrant = bit(point) | (bit(point + 1) << 1);
    // A fraction of one half or more belongs to the next quadrant, as the fraction minus one.
    const bool negative = bit(point - 1) != 0;
    if (negative) {
        ++reduced.quadrant;
        // The fraction's two's complement in place: 2^point - fraction.
        bool borrow = false;
        for (int index = 0; index < point; ++index) {
            const unsigned b = bit(index);
            const unsigned result = (0u - b - (borrow ? 1u : 0u)) & 1u;
            borrow = b != 0 || borrow;
            auto& word = product[static_cast<std::size_t>(index / 32)];
            const std::uint32_t mask = std::uint32_t { 1 } << (index % 32);
            word = result != 0 ? (word | mask) : (word & ~mask);
        }
    }
    reduced.quadrant &= 3u;

    int top = point - 1;
    while (top >= 0 && bit(top) == 0)
        --top;
    if (top < 0)
        return reduced; // r is a multiple of pi/2 to every bit kept: y is 0
    // The fraction's 128 leading bits as two whole numbers of 64 bits.
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    for (int i = 0; i < 64; ++i) {
        high = (high << 1) | bit(top - i);
        low = (low << 1) | bit(top - 64 - i);
    }
    const int highUnit = top - 63 - point;
    const Pair fraction = QuickTwoSum(std::ldexp(static_cast<long double>(high), highUnit),
        std::ldexp(static_cast<long double>(low), highUnit - 64));
    reduced.y = Multiply(negative ? Negate(fraction) : fraction, kHalfPi);
    return reduced;
}

long double Round(Pair a)
{
    return a.hi + a.lo;
}

bool Reducible(long double r)
{
    return std::isfinite(r) && std::fabs(r) < 0x1p1024L;
}

} // namespace

long double SinExtended(long double r)
{
    if (!Reducible(r))
        return std::isnan(r) || std::isinf(r) ? r - r : std::numeric_limits<long double>::quiet_NaN();
    if (r == 0.0L)
        return r; // keeps the sign of zero
    const Reduced reduced = Reduce(std::fabs(r));
    const Pair value = reduced.quadrant % 2 == 0 ? SinSeries(reduced.y) : CosSeries(reduced.y);
    const bool negate = (reduced.quadrant >= 2) != std::signbit(r);
    return Round(negate ? Negate(value) : value);
}

long double CosExtended(long double r)
{
    if (!Reducible(r))
        return std::isnan(r) || std::isinf(r) ? r - r : std::numeric_limits<long double>::quiet_NaN();
    const Reduced reduced = Reduce(std::fabs(r));
    const Pair value = reduced.quadrant % 2 == 0 ? CosSeries(reduced.y) : SinSeries(reduced.y);
    const bool negate = reduced.quadrant == 1 || reduced.quadrant == 2;
    return Round(negate ? Negate(value) : value);
}

long double TanExtended(long double r)
{
    if (!Reducible(r))
        return std::isnan(r) || std::isinf(r) ? r - r : std::numeric_limits<long double>::quiet_NaN();
    if (r == 0.0L)
        return r;
    const Reduced reduced = Reduce(std::fabs(r));
    const Pair sine = SinSeries(reduced.y);
    const Pair cosine = CosSeries(reduced.y);
    // tan(y + pi/2) = -cos y / sin y
    const Pair value = reduced.quadrant % 2 == 0 ? Divide(sine, cosine) : Negate(Divide(cosine, sine));
    return Round(std::signbit(r) ? Negate(value) : value);
}

} // namespace tavrelo
