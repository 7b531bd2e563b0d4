#include "calc/format.h"

#include "calc/big_unsigned.h"
#include "calc/extended_layout.h"
#include "calc/locale_separator.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace tavrelo {

// Both operations first reduce the value to a whole number of decimal units, exactly: the value
// is significand * 2^exponent, and value * 10^p is a ratio of whole numbers whose quotient and
// remainder decide every tie without any floating-point rounding. Small cases (the angles and
// lengths the calculator shows) stay within 128 bits; the rest of the extended range, up to
// 1.19e4932 and down to 3.6e-4951, goes through BigUnsigned, which never allocates at these sizes.

namespace {

using U64 = std::uint64_t;

using extended::kLargestPowerOfFive;
using extended::kPowersOfTen;
using extended::PowerOfFive;

int BitLength(U64 value)
{
    return static_cast<int>(std::bit_width(value));
}

[[maybe_unused]] int BitLength(UInt128 value)
{
    const U64 high = static_cast<U64>(value >> 64);
    return high != 0 ? 64 + BitLength(high) : BitLength(static_cast<U64>(value));
}

// --- The value's fields -------------------------------------------------------------------------

struct Extended {
    enum class Kind { Zero, Finite, Infinite, NotANumber };
    Kind kind = Kind::Zero;
    bool negative = false; // the sign bit, also for zero and NaN
    U64 significand = 0; // Finite: the magnitude is significand * 2^exponent
    int exponent = 0;
};

// Encodings the FPU refuses as invalid operands read as NaN: unnormals and pseudo-zeros (integer
// bit clear under a non-zero exponent), pseudo-infinities and pseudo-NaNs (integer bit clear under
// the all-ones exponent). Pseudo-denormals (integer bit set under exponent 0) are valid operands and
// scale like denormals.
Extended Decode(long double value)
{
    const extended::Parts parts = extended::PartsOf(value);
    const U64 significand = parts.significand;

    Extended x;
    x.negative = (parts.signExponent & extended::kSignBit) != 0;
    const int biased = parts.signExponent & extended::kExponentMask;
    const bool integerBit = (significand & extended::kIntegerBit) != 0;
    if (biased == extended::kExponentMask) {
        x.kind = significand == extended::kIntegerBit ? Extended::Kind::Infinite : Extended::Kind::NotANumber;
    } else if (biased == 0) {
        x.kind = significand == 0 ? Extended::Kind::Zero : Extended::Kind::Finite;
        x.significand = significand;
        x.exponent = extended::kDenormalUnitExponent;
    } else if (!integerBit) {
        x.kind = Extended::Kind::NotANumber;
    } else {
        x.kind = Extended::Kind::Finite;
        x.significand = significand;
        x.exponent = extended::UnitExponent(biased);
    }
    return x;
}

// --- Exact scaling by a power of ten -------------------------------------------------------------

// Where the part cut off by the floor lies, measured in units of the last kept digit.
enum class Rest { Zero, BelowHalf, Half, AboveHalf };

struct Scaled {
    U64 whole = 0; // floor(magnitude * 10^p)
    Rest rest = Rest::Zero;
};

// From the first bit cut off (worth half a unit) and whether any bit below it is set.
Rest RestOf(bool halfBit, bool anyBelow)
{
    if (!halfBit)
        return anyBelow ? Rest::BelowHalf : Rest::Zero;
    return anyBelow ? Rest::AboveHalf : Rest::Half;
}

// Compares twice the remainder with the divisor.
template <typename Number>
Rest RestOfDivision(const Number& doubledRemainder, const Number& divisor, bool remainderIsZero)
{
    if (remainderIsZero)
        return Rest::Zero;
    if (doubledRemainder < divisor)
        return Rest::BelowHalf;
    return doubledRemainder == divisor ? Rest::Half : Rest::AboveHalf;
}

// floor(numerator / denominator), which must fit in 64 bits, and where the remainder lies.
Scaled DivideBig(BigUnsigned numerator, const BigUnsigned& denominator)
{
    const UInt128 quotient = DivideWithRemainder(numerator, denominator);
    assert(quotient >> 64 == 0);
    const bool remainderIsZero = numerator.IsZero();
    numerator.ShiftLeft(1);
    return { static_cast<U64>(quotient), RestOfDivision(numerator, denominator, remainderIsZero) };
}

// floor(x * 2^-shift) for shift > 0, and where the bits shifted out lie.
Scaled ShiftRightWithRest(UInt128 x, int shift)
{
    if (shift >= 128) // x < 2^127 <= 2^(shift - 1): below half a unit
        return { 0, x != 0 ? Rest::BelowHalf : Rest::Zero };
    const UInt128 low = x & ((UInt128 { 1 } << shift) - 1);
    const UInt128 half = UInt128 { 1 } << (shift - 1);
    const UInt128 rounded = x >> shift;
    assert(BitLength(rounded) <= 64);
    return { static_cast<U64>(rounded), RestOfDivision(low << 1, half << 1, low == 0) };
}

Scaled ShiftRightWithRest(const BigUnsigned& x, int shift)
{
    return { x.BitsFrom(shift), RestOf(x.Bit(shift - 1), x.AnyBitBelow(shift - 1)) };
}

// floor(significand * 2^exponent * 10^power) and its rest, exactly. The result must be below 2^64.
//   value * 10^p = significand * 5^p * 2^(exponent + p)             for p >= 0
//                = significand * 2^(exponent + p) / 5^-p            for p < 0
Scaled ScaleByPowerOfTen(U64 significand, int exponent, int power)
{
    const int twos = exponent + power;
    if (power >= 0) {
        if (power <= kLargestPowerOfFive) {
            const UInt128 scaled = static_cast<UInt128>(significand) * PowerOfFive(power);
            if (twos < 0)
                return ShiftRightWithRest(scaled, -twos);
            assert(BitLength(scaled) + twos <= 64);
            return { static_cast<U64>(scaled) << twos, Rest::Zero };
        }
        BigUnsigned scaled(significand);
        scaled.MultiplyByPowerOfFive(power);
        if (twos < 0)
            return ShiftRightWithRest(scaled, -twos);
        assert(scaled.BitLength() + twos <= 64);
        return { scaled.BitsFrom(0) << twos, Rest::Zero };
    }

    if (-power <= kLargestPowerOfFive) {
        const U64 fives = PowerOfFive(-power);
        if (twos >= 0 && BitLength(significand) + twos <= 127) {
            const UInt128 numerator = static_cast<UInt128>(significand) << twos;
            const UInt128 remainder = numerator % fives;
            return { static_cast<U64>(numerator / fives),
                RestOfDivision<UInt128>(remainder << 1, fives, remainder == 0) };
        }
        if (twos < 0 && BitLength(fives) - twos <= 126) {
            const UInt128 denominator = static_cast<UInt128>(fives) << -twos;
            const UInt128 remainder = significand % denominator;
            return { static_cast<U64>(significand / denominator),
                RestOfDivision<UInt128>(remainder << 1, denominator, remainder == 0) };
        }
    }
    BigUnsigned numerator(significand);
    BigUnsigned denominator(1);
    denominator.MultiplyByPowerOfFive(-power);
    if (twos >= 0)
        numerator.ShiftLeft(twos);
    else
        denominator.ShiftLeft(-twos);
    return DivideBig(numerator, denominator);
}

// The same magnitude in units ten times larger: floor(whole / 10), and the rest now includes the
// dropped digit.
Scaled DropLastDigit(const Scaled& scaled)
{
    const U64 digit = scaled.whole % 10;
    Rest rest;
    if (digit >= 5)
        rest = digit == 5 && scaled.rest == Rest::Zero ? Rest::Half : Rest::AboveHalf;
    else
        rest = digit == 0 && scaled.rest == Rest::Zero ? Rest::Zero : Rest::BelowHalf;
    return { scaled.whole / 10, rest };
}

U64 RoundHalfEven(const Scaled& scaled)
{
    const bool up = scaled.rest == Rest::AboveHalf || (scaled.rest == Rest::Half && (scaled.whole & 1) != 0);
    return scaled.whole + (up ? 1 : 0);
}

// value / 10^places rounded half up (away from zero for the magnitude).
U64 DivideRoundingHalfUp(U64 value, int places)
{
    const U64 unit = kPowersOfTen[static_cast<std::size_t>(places)];
    const U64 remainder = value % unit;
    return value / unit + (remainder >= unit - remainder ? 1 : 0);
}

int DigitCount(U64 value)
{
    int count = 1;
    while (count < static_cast<int>(kPowersOfTen.size())
        && value >= kPowersOfTen[static_cast<std::size_t>(count)])
        ++count;
    return count;
}

// Writes exactly count decimal digits of value (with leading zeros) at out.
void WriteDigits(U64 value, int count, char* out)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

std::string PaddedToWidth(std::string text, int width)
{
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// --- FormatFixed ---------------------------------------------------------------------------------

constexpr int kImageDigits = 18;

// The magnitude rounded to 18 significant digits, ties to even, as 0.D * 10^exponent.
struct DecimalImage {
    char digits[kImageDigits];
    int exponent;
};

// The magnitude lies in [2^(bits - 1), 2^bits).
int BinaryDigits(const Extended& x)
{
    return BitLength(x.significand) + x.exponent;
}

// floor(e * log10(2)) for |e| <= 16500. 330985980542 / 2^40 lies 8.6e-14 above log10(2), an error
// of at most 1.5e-9 at |e| = 16500, while e * log10(2) keeps at least 2.7e-5 away from every whole
// number there (e != 0; the closest is e = 13301, near 4004).
int FloorLog10OfPowerOfTwo(int e)
{
    return static_cast<int>((static_cast<std::int64_t>(e) * 330985980542LL) >> 40);
}

DecimalImage DecimalImageOf(const Extended& x)
{
    // floor(log10 magnitude) is floor((bits - 1) * log10(2)) or one more.
    int exponent = FloorLog10OfPowerOfTwo(BinaryDigits(x) - 1) + 1;
    Scaled scaled = ScaleByPowerOfTen(x.significand, x.exponent, kImageDigits - exponent);
    if (scaled.whole >= kPowersOfTen[kImageDigits]) {
        scaled = DropLastDigit(scaled);
        ++exponent;
    }
    assert(scaled.whole >= kPowersOfTen[kImageDigits - 1] && scaled.whole < kPowersOfTen[kImageDigits]);
    U64 digits = RoundHalfEven(scaled);
    if (digits == kPowersOfTen[kImageDigits]) {
        digits = kPowersOfTen[kImageDigits - 1];
        ++exponent;
    }
    DecimalImage image;
    WriteDigits(digits, kImageDigits, image.digits);
    image.exponent = exponent;
    return image;
}

std::string ZeroText(int digits, char separator)
{
    std::string text = "0";
    if (digits > 0) {
        text += separator;
        text.append(static_cast<std::size_t>(digits), '0');
    }
    return text;
}

} // namespace

std::string FormatFixed(long double value, int precision, int digits)
{
    // Outside their ranges the arguments are taken at the nearest end of it.
    precision = std::clamp(precision, 2, kImageDigits);
    digits = std::clamp(digits, 0, 18);
    const char separator = LocaleDecimalSeparator();

    const Extended x = Decode(value);
    switch (x.kind) {
    case Extended::Kind::NotANumber:
        return "NAN";
    case Extended::Kind::Infinite:
        return x.negative ? "-INF" : "INF";
    case Extended::Kind::Zero:
        return ZeroText(digits, separator);
    case Extended::Kind::Finite:
        break;
    }

    // A magnitude below 10^(E - 1) with E + digits + 1 < 0 shows no digit, even after rounding up to a
    // power of ten: no need for its 18 digits (which take the long way for tiny values).
    if (FloorLog10OfPowerOfTwo(BinaryDigits(x)) + 2 + digits < 0)
        return ZeroText(digits, separator);

    DecimalImage image = DecimalImageOf(x);
    int exponent = image.exponent;

    // Keep the first `kept` digits of the image and round half away from zero on the next one.
    int kept = exponent + digits;
    if (kept < 0)
        return ZeroText(digits, separator);
    kept = std::min(kept, precision);
    char* retained = image.digits;
    if (kept < kImageDigits && image.digits[kept] >= '5') {
        int i = kept - 1;
        while (i >= 0 && retained[i] == '9')
            retained[i--] = '0';
        if (i >= 0) {
            ++retained[i];
        } else {
            // 0.999.. -> 1.000..: a single digit 1, one integer digit more.
            retained[0] = '1';
            kept = 1;
            ++exponent;
        }
    }
    while (kept > 0 && retained[kept - 1] == '0')
        --kept;
    if (kept == 0)
        return ZeroText(digits, separator);

    // At most "-" + 18 integer digits + separator + 18 decimals.
    char text[40];
    int length = 0;
    if (x.negative)
        text[length++] = '-';

    if (exponent > precision) {
        // 1,2346E5: no plus sign, no leading zeros in the exponent.
        text[length++] = retained[0];
        if (kept > 1) {
            text[length++] = separator;
            std::memcpy(text + length, retained + 1, static_cast<std::size_t>(kept - 1));
            length += kept - 1;
        }
        text[length++] = 'E';
        const int count = DigitCount(static_cast<U64>(exponent - 1));
        WriteDigits(static_cast<U64>(exponent - 1), count, text + length);
        return std::string(text, static_cast<std::size_t>(length + count));
    }

    int used = 0; // retained digits already written
    if (exponent <= 0) {
        text[length++] = '0';
    } else {
        for (; used < exponent; ++used)
            text[length++] = used < kept ? retained[used] : '0';
    }
    if (digits > 0) {
        text[length++] = separator;
        int written = 0;
        for (; written < -exponent; ++written)
            text[length++] = '0';
        for (; used < kept; ++used, ++written)
            text[length++] = retained[used];
        for (; written < digits; ++written)
            text[length++] = '0';
    }
    return std::string(text, static_cast<std::size_t>(length));
}

std::string FormatWidth(long double value, int width, int decimals)
{
    width = std::clamp(width, 0, 255);
    decimals = std::max(decimals, 0);

    const Extended x = Decode(value);
    switch (x.kind) {
    case Extended::Kind::NotANumber:
        return PaddedToWidth("Nan", width);
    case Extended::Kind::Infinite:
        return PaddedToWidth(x.negative ? "-Inf" : "+Inf", width);
    case Extended::Kind::Zero:
    case Extended::Kind::Finite:
        break;
    }

    // The scale k puts magnitude / 10^k in [1, 16); below 16 it is 0. 19728 / 65536 = 0.301025...
    // ≈ log10(2) from below, so floor(e * 19728 / 65536) may fall one short, which the test against
    // 16 * 10^k makes good. The image is the magnitude in units of 10^(k - 17), ties to even.
    int scale = 0;
    U64 image = 0;
    if (x.kind == Extended::Kind::Finite) {
        const int bits = BinaryDigits(x);
        if (bits > 4)
            scale = ((bits - 1) * 19728) >> 16;
        Scaled scaled = ScaleByPowerOfTen(x.significand, x.exponent, 17 - scale);
        if (scaled.whole >= 16 * kPowersOfTen[17]) {
            ++scale;
            scaled = DropLastDigit(scaled);
        }
        image = RoundHalfEven(scaled);
    }

    if (scale >= 36) {
        // From 2^120 up: d.d..E+dddd with n significant digits, rounded half up on the image.
        const int significant = std::clamp(width - 8, 2, 18);
        int length = DigitCount(image);
        U64 mantissa = length >= significant
            ? DivideRoundingHalfUp(image, length - significant)
            : image * kPowersOfTen[static_cast<std::size_t>(significant - length)];
        if (mantissa == kPowersOfTen[static_cast<std::size_t>(significant)]) {
            mantissa = kPowersOfTen[static_cast<std::size_t>(significant - 1)];
            ++length;
        }
        const int power = length - 1 + scale - 17;
        char text[32];
        text[0] = x.negative ? '-' : ' ';
        WriteDigits(mantissa, significant, text + 2);
        text[1] = text[2];
        text[2] = '.';
        char* tail = text + 2 + significant;
        *tail++ = 'E';
        *tail++ = power < 0 ? '-' : '+';
        WriteDigits(static_cast<U64>(power < 0 ? -power : power), 4, tail);
        tail += 4;
        return PaddedToWidth(std::string(text, tail), width);
    }

    // Fixed form. The image has 17 - k decimal places (negative: that many zeros before the point).
    int places = 17 - scale;
    if (decimals < places) {
        image = DivideRoundingHalfUp(image, places - decimals);
        places = decimals;
    }
    // digitText * 10^-decimals is the value shown.
    std::string digitText;
    if (image != 0) {
        const int count = DigitCount(image);
        digitText.resize(static_cast<std::size_t>(count));
        WriteDigits(image, count, digitText.data());
        digitText.append(static_cast<std::size_t>(decimals - places), '0');
    }
    if (static_cast<int>(digitText.size()) <= decimals)
        digitText.insert(0, static_cast<std::size_t>(decimals) + 1 - digitText.size(), '0');

    const std::size_t integerDigits = digitText.size() - static_cast<std::size_t>(decimals);
    std::string text;
    text.reserve(digitText.size() + 2 + static_cast<std::size_t>(width));
    if (x.negative)
        text += '-';
    text.append(digitText, 0, integerDigits);
    if (decimals > 0) {
        text += '.';
        text.append(digitText, integerDigits);
    }
    return PaddedToWidth(std::move(text), width);
}

} // namespace tavrelo
