#include "calc/parse.h"

#include "calc/big_unsigned.h"
#include "calc/errors.h"
#include "calc/extended_layout.h"
#include "calc/locale_separator.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace tavrelo {

// How a text becomes a number here, in three steps:
//   1. a scanner walks the text once, checks its form and records where the mantissa digits and
//      the exponent are (nothing is copied);
//   2. the mantissa digits are reduced to their significant run, D, with m = D * 10^z;
//   3. D * 10^q is rounded to the nearest extended value: up to 19 significant digits with a small
//      power of ten by one x87 operation, everything else exactly by dividing BigUnsigned numbers.
// Every step is linear in the length of the text; no step looks at the C library's locale.

namespace {

constexpr char kBlank = ' ';

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSign(char c)
{
    return c == '+' || c == '-';
}

// Positions are 32-bit; a text of 2 GiB or more (never typed into a field) gets the largest one.
std::int32_t PositionOf(std::size_t index)
{
    constexpr auto kLargest = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::min(index + 1, kLargest));
}

// ---------------------------------------------------------------------------------------------
// The mantissa digits as they stand in the text, the point between them left out.

class MantissaDigits {
public:
    MantissaDigits() = default;
    MantissaDigits(std::string_view integer, std::string_view fraction)
        : m_integer(integer)
        , m_fraction(fraction)
    {
    }

    std::size_t Size() const { return m_integer.size() + m_fraction.size(); }
    std::size_t FractionSize() const { return m_fraction.size(); }
    char operator[](std::size_t i) const
    {
        return i < m_integer.size() ? m_integer[i] : m_fraction[i - m_integer.size()];
    }

private:
    std::string_view m_integer;
    std::string_view m_fraction;
};

// m = D * 10^trailingZeros, where D is the run of digits from the first non-zero digit to the last
// one. An all-zero (or empty) mantissa has count 0.
struct Significand {
    MantissaDigits digits;
    std::size_t first = 0;
    std::size_t count = 0;
    std::int64_t trailingZeros = 0;

    // Calls f(digit value) for each digit of D, in order.
    template <typename F> void ForEachDigit(F f) const
    {
        for (std::size_t i = first; i < first + count; ++i)
            f(static_cast<std::uint32_t>(digits[i] - '0'));
    }
};

Significand SignificandOf(const MantissaDigits& digits)
{
    Significand s;
    s.digits = digits;
    const std::size_t size = digits.Size();
    std::size_t first = 0;
    while (first < size && digits[first] == '0')
        ++first;
    if (first == size)
        return s;
    std::size_t end = size;
    while (digits[end - 1] == '0')
        --end;
    s.first = first;
    s.count = end - first;
    s.trailingZeros = static_cast<std::int64_t>(size - end);
    return s;
}

// ---------------------------------------------------------------------------------------------
// D * 10^q rounded to extended.

using extended::kDenormalUnitExponent;
using extended::kExactDigits;
using extended::kSignificandBits;

// Decimal exponents outside which no rounding is needed to know the answer.
// The largest finite value is about 1.19 * 10^4932, so D * 10^q >= 10^4933 always overflows.
constexpr std::int64_t kFirstOverflowingPower = 4933;
// Half the smallest subnormal is 2^-16446 = 1.82 * 10^-4951, so anything below 10^-4951 rounds to 0.
constexpr std::int64_t kFirstVanishingPower = -4951;

// With 10^q exact in extended for |q| <= 27, D * 10^q (or D / 10^-q) of up to 19 digits is a
// single, correctly rounded operation.
constexpr std::int64_t kExactPowerOfTen = extended::kLargestPowerOfFive;

struct Conversion {
    long double magnitude = 0.0L; // not negative
    bool overflow = false; // the rounded value is beyond the largest finite extended value
};

long double ExtendedFromParts(std::uint64_t significand, std::int64_t unitExponent)
{
    // significand * 2^unitExponent, known to be representable. A significand with its top bit set
    // is a normal number; below that only the subnormal unit exponent can occur.
    std::uint16_t biased = 0;
    if ((significand & extended::kIntegerBit) != 0)
        biased = static_cast<std::uint16_t>(extended::BiasedExponent(unitExponent));
    else
        assert(unitExponent == kDenormalUnitExponent);
    return extended::ValueOf({ significand, biased });
}

BigUnsigned BigUnsignedOf(const Significand& s)
{
    // Nineteen digits at a time: 10^19 < 2^64.
    BigUnsigned value;
    std::uint64_t chunk = 0;
    std::size_t chunkDigits = 0;
    s.ForEachDigit([&](std::uint32_t digit) {
        chunk = chunk * 10 + digit;
        if (++chunkDigits == kExactDigits) {
            value.MultiplyAdd(extended::kPowersOfTen[chunkDigits], chunk);
            chunk = 0;
            chunkDigits = 0;
        }
    });
    if (chunkDigits != 0)
        value.MultiplyAdd(extended::kPowersOfTen[chunkDigits], chunk);
    return value;
}

// D * 10^q, exactly rounded to nearest with ties to even, for any D of at most 4933 digits (more
// never reaches here: such a mantissa is already beyond the extended range).
Conversion ExactConversion(const Significand& s, std::int64_t q)
{
    // As a fraction: D * 10^q = numerator / denominator * 2^q, with 10^q = 5^q * 2^q.
    BigUnsigned numerator = BigUnsignedOf(s);
    BigUnsigned denominator(1);
    if (q >= 0)
        numerator.MultiplyByPowerOfFive(q);
    else
        denominator.MultiplyByPowerOfFive(-q);

    // Where the top bit lies: numerator / denominator is in [2^(n-d-1), 2^(n-d+1)) for bit
    // lengths n and d, so the value's top bit is at estimate or estimate - 1.
    const std::int64_t estimate = numerator.BitLength() - denominator.BitLength() + q;

    // The quotient in units of 2^unit, where unit is at least one bit below the final unit
    // of the last place (the subnormal unit 2^-16445 at the bottom). It then has at most 66 bits.
    const std::int64_t unit = std::max(estimate - (kSignificandBits + 1), kDenormalUnitExponent - 1);
    const std::int64_t shift = q - unit;
    if (shift >= 0)
        numerator.ShiftLeft(shift);
    else
        denominator.ShiftLeft(-shift);
    const UInt128 quotient = DivideWithRemainder(numerator, denominator); // up to 66 bits
    const bool inexactTail = !numerator.IsZero();

    // Rounding: drop the one or two bits below the final unit, rounding to nearest, ties to even.
    std::int64_t topBit = kDenormalUnitExponent - 1;
    if (quotient != 0) {
        const auto high = static_cast<std::uint64_t>(quotient >> 64);
        const auto low = static_cast<std::uint64_t>(quotient);
        const int length = high != 0 ? 128 - __builtin_clzll(high) : 64 - __builtin_clzll(low);
        topBit = unit + length - 1;
    }
    std::int64_t finalUnit = std::max(topBit - (kSignificandBits - 1), kDenormalUnitExponent);
    const auto dropped = static_cast<int>(finalUnit - unit);
    assert(dropped == 1 || dropped == 2);
    UInt128 rounded = quotient >> dropped;
    const UInt128 rest = quotient & ((UInt128 { 1 } << dropped) - 1);
    const UInt128 half = UInt128 { 1 } << (dropped - 1);
    if (rest > half || (rest == half && (inexactTail || (rounded & 1) != 0)))
        ++rounded;
    if (rounded >> kSignificandBits != 0) { // rounded up to 2^64: one binade higher
        rounded >>= 1;
        ++finalUnit;
    }

    // Beyond 2^16384 is overflow.
    const auto significand = static_cast<std::uint64_t>(rounded);
    if ((significand & extended::kIntegerBit) != 0
        && finalUnit + (kSignificandBits - 1) > extended::kMaxExponent)
        return { 0.0L, true };
    return { ExtendedFromParts(significand, finalUnit), false };
}

// D * 10^q rounded to nearest extended, ties to even.
Conversion ToExtended(const Significand& s, std::int64_t q)
{
    if (s.count == 0)
        return {};
    // The decimal exponent of D's first digit: D * 10^q lies in [10^leading, 10^(leading + 1)).
    const std::int64_t leading = static_cast<std::int64_t>(s.count) - 1 + q;
    if (leading >= kFirstOverflowingPower)
        return { 0.0L, true };
    if (leading < kFirstVanishingPower)
        return {};

    if (s.count <= kExactDigits) {
        std::uint64_t d = 0;
        s.ForEachDigit([&](std::uint32_t digit) { d = d * 10 + digit; });
        std::int64_t power = q;
        // Trailing zeros that were split off go back into D while it stays below 10^19, which
        // keeps every mantissa of up to 19 significant digits with a power up to 10^27 on this path.
        if (power > kExactPowerOfTen) {
            const auto room = static_cast<std::int64_t>(kExactDigits - s.count);
            const std::int64_t moved = std::min(power - kExactPowerOfTen, room);
            d *= extended::kPowersOfTen[static_cast<std::size_t>(moved)];
            power -= moved;
        }
        if (power >= 0 && power <= kExactPowerOfTen)
            return { static_cast<long double>(d) * extended::ExactPowerOfTen(static_cast<int>(power)),
                false };
        if (power < 0 && power >= -kExactPowerOfTen)
            return { static_cast<long double>(d) / extended::ExactPowerOfTen(static_cast<int>(-power)),
                false };
    }
    return ExactConversion(s, q);
}

// ---------------------------------------------------------------------------------------------
// The value rules shared by both real parsers.

// From 10^5120 on the value is infinite, and from 10^-5120 down zero, whatever the digits: well
// beyond the largest extended value (about 10^4932) and the smallest subnormal (about 10^-4951).
constexpr std::int64_t kSaturatedPower = 5120;
// Exponent digits beyond this are counted no further: no int overflow on millions of digits.
constexpr std::int64_t kExponentCeiling = 1'000'000'000'000'000;

struct RealValue {
    long double value = 0.0L;
    bool overflow = false; // the mantissa, or the value, is beyond the extended range
};

// Whether m, all mantissa digits read as one whole number, is beyond the extended range.
bool MantissaOverflows(const Significand& s)
{
    // Below 10^4932 it fits without rounding anything; only then does it cost a conversion.
    if (s.count == 0)
        return false;
    if (static_cast<std::int64_t>(s.count) - 1 + s.trailingZeros < kFirstOverflowingPower - 1)
        return false;
    return ToExtended(s, s.trailingZeros).overflow;
}

// m * 10^p with the text's sign, by these rules in this order:
//   1. m itself must fit the extended range, whatever p is;
//   2. p >= 5120 gives infinity, also for m = 0;
//   3. p <= -5120 gives 0;
//   4. otherwise m * 10^p rounded to nearest; beyond the range is overflow, below it a subnormal or 0;
//   5. the sign applies to every result, 0 and infinity included.
RealValue ValueOf(const Significand& s, std::int64_t p, bool negative)
{
    if (MantissaOverflows(s))
        return { 0.0L, true };
    long double magnitude = 0.0L;
    if (p >= kSaturatedPower) {
        magnitude = std::numeric_limits<long double>::infinity();
    } else if (p > -kSaturatedPower) {
        const Conversion conversion = ToExtended(s, p + s.trailingZeros);
        if (conversion.overflow)
            return { 0.0L, true };
        magnitude = conversion.magnitude;
    }
    return { negative ? -magnitude : magnitude, false };
}

// ---------------------------------------------------------------------------------------------
// The scanner, shared by ParseStrictReal and ParseLocaleReal.

struct RealGrammar {
    char point;
    bool exponentNeedsDigit; // "1e" is incomplete (strict) or 1 * 10^0 (locale)
    bool blanksAfter; // trailing blanks are allowed
    bool mantissaNeedsDigitOrPoint; // "e5" and "" after the sign are rejected
};

struct RealScan {
    bool negative = false;
    MantissaDigits digits;
    std::int64_t exponent = 0; // with its sign, saturated at kExponentCeiling
    // Where the text stops fitting: npos when it all fits, the length when it ends too early.
    std::size_t rejectedAt = std::string_view::npos;
};

RealScan ScanReal(std::string_view text, const RealGrammar& grammar)
{
    RealScan scan;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == kBlank)
        ++i;
    if (i < n && IsSign(text[i]))
        scan.negative = text[i++] == '-';
    if (i == n) { // nothing but blanks and a sign
        scan.rejectedAt = n;
        return scan;
    }

    const std::size_t integerStart = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    const std::string_view integer = text.substr(integerStart, i - integerStart);
    std::string_view fraction;
    bool point = false;
    if (i < n && text[i] == grammar.point) {
        point = true;
        const std::size_t fractionStart = ++i;
        while (i < n && IsDigit(text[i]))
            ++i;
        fraction = text.substr(fractionStart, i - fractionStart);
    }
    scan.digits = MantissaDigits(integer, fraction);
    if (grammar.mantissaNeedsDigitOrPoint && !point && integer.empty()) {
        scan.rejectedAt = i;
        return scan;
    }

    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && IsSign(text[i]))
            exponentNegative = text[i++] == '-';
        if (grammar.exponentNeedsDigit && (i == n || !IsDigit(text[i]))) {
            scan.rejectedAt = i;
            return scan;
        }
        std::int64_t exponent = 0;
        for (; i < n && IsDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCeiling);
        scan.exponent = exponentNegative ? -exponent : exponent;
    }

    if (grammar.blanksAfter) {
        while (i < n && text[i] == kBlank)
            ++i;
    }
    if (i < n)
        scan.rejectedAt = i;
    return scan;
}

std::int64_t PowerOf(const RealScan& scan)
{
    // |exponent| <= 10^15 and the fraction is shorter than the text: no overflow.
    return scan.exponent - static_cast<std::int64_t>(scan.digits.FractionSize());
}

} // namespace

// Blanks, an optional sign, digits with an optional '.', an optional exponent ("e"/"E", optional
// sign, at least one digit); nothing after it. Missing digits count as 0, so ".", "5." and "e5" are
// numbers. The value is always the exactly rounded m * 10^p, except that from 10^5120 on it is
// infinite and from 10^-5120 down zero. A rejected text reports its position (see parse.h) and, as
// its value, the mantissa digits read before that position as one whole number.
//   "45.00"   -> 45                          " 45.00" -> 45
//   "45,00"   -> 45, position 3 (the comma)  "45.5x"  -> 455, position 5
//   "1e"      -> 1, position 3 (unfinished)  "-."     -> -0
//   "1e400"   -> 10^400, beyond a double but kept in extended
//   "0e6000"  -> infinity                    "-1e-6000" -> -0
// Throws EOverflow when m, or the value below 10^5120, is beyond the extended range ("1e5000"),
// also for a rejected text whose digits so far are.
StrictRealResult ParseStrictReal(std::string_view text)
{
    static constexpr RealGrammar kGrammar {
        .point = '.', .exponentNeedsDigit = true, .blanksAfter = false, .mantissaNeedsDigitOrPoint = false
    };
    const RealScan scan = ScanReal(text, kGrammar);
    const Significand significand = SignificandOf(scan.digits);

    if (scan.rejectedAt != std::string_view::npos) {
        // The digits read so far, as a whole number: the callers round it before they look at
        // the position, so it must be a real value, or EOverflow.
        const Conversion m = ToExtended(significand, significand.trailingZeros);
        if (m.overflow)
            throw EOverflow();
        return { m.magnitude, PositionOf(scan.rejectedAt) };
    }

    const RealValue result = ValueOf(significand, PowerOf(scan), scan.negative);
    if (result.overflow)
        throw EOverflow();
    return { result.value, 0 };
}

// Blanks, then either an optional sign and decimal digits within the 32-bit range, or a hexadecimal
// prefix ("$", "x", "X", "0x", "0X") and up to 32 bits of hexadecimal digits, read as a signed
// pattern. Nothing may follow. A digit is rejected at its own position once the digits before it
// already pass 214748364 (decimal) or FFFFFFF (hexadecimal); a decimal number whose last digit
// takes it out of range is rejected at length + 1.
//   "007" -> 7      "$FFFFFFFF" -> -1      "0X1f" -> 31      "-2147483648" -> -2147483648
//   "7 "  -> position 2      "-$10" -> position 2      "2147483648" -> position 11
StrictIntegerResult ParseStrictInteger(std::string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == kBlank)
        ++i;
    if (i == n)
        return { 0, PositionOf(n) };

    // Hexadecimal: "$", "x", "X", "0x" or "0X", then hexadecimal digits, no sign anywhere.
    std::size_t prefix = 0;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X')
        prefix = 1;
    else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        prefix = 2;
    if (prefix != 0) {
        i += prefix;
        if (i == n)
            return { 0, PositionOf(n) };
        std::uint32_t value = 0;
        for (; i < n; ++i) {
            const char c = text[i];
            std::uint32_t digit;
            if (IsDigit(c))
                digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return { 0, PositionOf(i) };
            // Beyond FFFFFFF one more digit no longer fits 32 bits.
            if (value > 0x0FFFFFFFu)
                return { 0, PositionOf(i) };
            value = value * 16 + digit;
        }
        // The 32 bits read as a signed number: FFFFFFFF is -1.
        return { static_cast<std::int32_t>(value), 0 };
    }

    // Decimal: an optional sign, then digits, within -2147483648 ... 2147483647.
    bool negative = false;
    if (IsSign(text[i]))
        negative = text[i++] == '-';
    if (i == n)
        return { 0, PositionOf(n) };
    std::uint32_t magnitude = 0;
    for (; i < n; ++i) {
        if (!IsDigit(text[i]))
            return { 0, PositionOf(i) };
        // Beyond 214748364 one more digit passes 2^31 (and could pass 2^32).
        if (magnitude > 214748364u)
            return { 0, PositionOf(i) };
        magnitude = magnitude * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    constexpr std::uint32_t kLargestPositive = 2147483647u;
    if (magnitude > kLargestPositive + (negative ? 1u : 0u))
        return { 0, PositionOf(n) };
    // -2147483648 has no positive counterpart in 32 bits: negate in unsigned arithmetic.
    return { static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude), 0 };
}

// Blanks, an optional sign, digits with LocaleDecimalSeparator() (at least one digit or the
// separator), an optional exponent whose digits may be missing ("1e" is 1) and whose value is at
// most 4999, then blanks. Values as for ParseStrictReal. Never raises a floating-point fault and
// leaves the x87 control settings as they are.
//   "40,0" -> 40 (comma separator)     " 40,0 " -> 40     ",e5" -> 0     "1e400" -> 10^400
// Throws EConvertError "'<text>' ist kein gültiger Gleitkommawert" with the text as passed for
// anything else: "40.0" under a comma, "e5", "1 e5", "1e5000", and "1e4999" (beyond the range).
long double ParseLocaleReal(std::string_view text)
{
    // The exponent is written with at most four digits' worth of value.
    constexpr std::int64_t kLargestExponent = 4999;
    const RealGrammar grammar { .point = LocaleDecimalSeparator(),
        .exponentNeedsDigit = false,
        .blanksAfter = true,
        .mantissaNeedsDigitOrPoint = true };
    const RealScan scan = ScanReal(text, grammar);
    if (scan.rejectedAt == std::string_view::npos && scan.exponent <= kLargestExponent) {
        const RealValue result = ValueOf(SignificandOf(scan.digits), PowerOf(scan), scan.negative);
        if (!result.overflow)
            return result.value;
    }
    throw EConvertError("'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
}

std::string ReplaceFirst(std::string_view text, std::string_view pattern, std::string_view replacement)
{
    const std::size_t at = pattern.empty() ? std::string_view::npos : text.find(pattern);
    if (at == std::string_view::npos)
        return std::string(text);
    std::string result;
    result.reserve(text.size() - pattern.size() + replacement.size());
    result.append(text.substr(0, at));
    result.append(replacement);
    result.append(text.substr(at + pattern.size()));
    return result;
}

} // namespace tavrelo
