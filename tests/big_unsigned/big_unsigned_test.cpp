// The exact whole number under both conversions. Values are written in hexadecimal; they are read
// back bit by bit, so a test never needs the arithmetic it checks to see the result.
#include "calc/big_unsigned.h"

#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

using namespace tavrelo;

namespace {

// Builds the number digit by digit from the left: each step makes room for four bits and adds the
// digit, so "1f" becomes 1, then 1 * 16 + 15 = 31. An empty string leaves zero.
BigUnsigned FromHex(std::string_view hex)
{
    BigUnsigned value;
    for (const char c : hex) {
        // Digits sort before letters in ASCII, so one comparison tells them apart; 'c' gives 99 -
        // 97 + 10 = 12. Letters must be lower case, since 'A' would come out negative here and
        // wrap to a huge digit.
        const auto digit = static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        value.MultiplyAdd(16, digit);
    }
    return value;
}

std::string HexOf(const BigUnsigned& value)
{
    const std::int64_t length = value.BitLength();
    std::string hex;
    // The length is rounded up to a multiple of four, so the first digit holds the top set bit and
    // no leading zero appears. A length of 131 starts at 132 and gives 33 digits.
    for (std::int64_t top = (length + 3) / 4 * 4; top > 0; top -= 4) {
        int digit = 0;
        for (std::int64_t bit = top - 1; bit >= top - 4; --bit)
            digit = digit * 2 + (value.Bit(bit) ? 1 : 0);
        hex += "0123456789abcdef"[digit];
    }
    // Zero has bit length 0, so the loop adds no digit; it is spelled "0" as in the tables.
    return hex.empty() ? "0" : hex;
}

// 2^bits - 1 and 2^bits, the numbers at which carries and borrows run through every limb.
std::string AllOnes(int bits)
{
    // The bit count must be a multiple of four, here and in PowerOfTwo, because the division would
    // silently drop the rest.
    return std::string(static_cast<std::size_t>(bits / 4), 'f');
}
std::string PowerOfTwo(int bits)
{
    return "1" + std::string(static_cast<std::size_t>(bits / 4), '0');
}

TEST(BigUnsigned, HexReadsBackAcrossLimbs)
{
    for (const std::string& hex : std::initializer_list<std::string> { "0", "1", "ffffffffffffffff",
             "10000000000000000", "123456789abcdef0fedcba9876543210f", AllOnes(640), PowerOfTwo(13000) }) {
        // The trace is cut to 40 digits because the longest value here has 3251.
        SCOPED_TRACE(hex.substr(0, 40));
        EXPECT_EQ(HexOf(FromHex(hex)), hex);
    }
}

TEST(BigUnsigned, MultiplyAdd)
{
    struct Row {
        const char* value;
        std::uint64_t factor;
        std::uint64_t addend;
        std::string expected;
    };
    // The row with three all-ones operands is the largest case for its width: with f = 2^64 - 1,
    // (2^128 - 1) * f + f is exactly f * 2^128, hence f followed by 32 zero digits.
    const Row rows[] = {
        { "0", 7, 0, "0" },
        { "0", 7, 5, "5" },
        { "ffffffffffffffff", 1, 1, "10000000000000000" }, // the addend's carry makes a new limb
        { "ffffffffffffffffffffffffffffffff", 0xfedcba9876543210, 0x1234,
            "fedcba987654320fffffffffffffffff0123456789abe024" },
        { "ffffffffffffffffffffffffffffffff", 0xffffffffffffffff, 0xffffffffffffffff,
            "ffffffffffffffff" + std::string(32, '0') },
        { "123456789abcdef", 0, 9, "9" }, // nothing left of the old value
        { "123456789abcdef", 0, 0, "0" },
    };
    for (const Row& row : rows) {
        // The parentheses make a std::string first; adding the two character pointers directly
        // would not compile.
        SCOPED_TRACE(row.value + (" * " + std::to_string(row.factor)));
        BigUnsigned value = FromHex(row.value);
        value.MultiplyAdd(row.factor, row.addend);
        EXPECT_EQ(HexOf(value), row.expected);
        // A factor of 0 must leave a real zero, not a number that merely prints as one, so IsZero
        // is checked beside the digits.
        EXPECT_EQ(value.IsZero(), row.expected == "0");
    }
}

TEST(BigUnsigned, MultiplyByPowerOfFive)
{
    struct Row {
        const char* value;
        std::int64_t exponent;
        const char* expected;
    };
    // 5^28 is the first power to need a second limb, and 5^55 fills two limbs exactly, with 32 hex
    // digits. Exponent 0 must leave the value alone, and zero must stay zero at any exponent.
    const Row rows[] = {
        { "1", 0, "1" },
        { "1", 1, "5" },
        { "1", 27, "6765c793fa10079d" }, // the largest power of five in one limb
        { "1", 28, "204fce5e3e2502611" },
        { "1", 55, "d0cf4b50cfe20765fff4b4e3f741cf6d" },
        { "3", 30, "97761759c34d7b26fb" },
        { "1", 100, "1249ad2594c37ceb0b2784c4ce0bf38ace408e211a7caab24308a82e8f1" },
        { "0", 100, "0" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exponent);
        BigUnsigned value = FromHex(row.value);
        value.MultiplyByPowerOfFive(row.exponent);
        EXPECT_EQ(HexOf(value), row.expected);
    }
}

TEST(BigUnsigned, Shifts)
{
    struct Row {
        std::string value;
        std::int64_t left;
        std::string expected;
    };
    // The distances cover a move inside a limb (63), by whole limbs (64, 128) and by both at once
    // (65).
    const Row rows[] = {
        { "0", 100, "0" }, { "1", 0, "1" }, { "1", 63, "8000000000000000" }, { "1", 64, "10000000000000000" },
        { "8000000000000001", 63, "40000000000000008000000000000000" },
        { "123456789abcdef0123456789abcdef", 65, "2468acf13579bde02468acf13579bde0000000000000000" },
        { AllOnes(128), 128, AllOnes(128) + std::string(32, '0') },
        { "1", 13000, PowerOfTwo(13000) }, // beyond what fits in the object
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value.substr(0, 40) + " << " + std::to_string(row.left));
        BigUnsigned value = FromHex(row.value);
        value.ShiftLeft(row.left);
        EXPECT_EQ(HexOf(value), row.expected);
        // Halving brings the value back, down to where the shift started.
        for (std::int64_t i = 0; i < row.left; ++i)
            value.ShiftRightOne();
        // The way back is exact because the left shift filled the low end with zeros, so the
        // halvings drop no set bit.
        EXPECT_EQ(HexOf(value), row.value);
    }

    // The loop above never halves past a row's own value; here the only set bit falls off, and the
    // result must be a proper zero of bit length 0, on which HexOf relies.
    BigUnsigned one(1);
    one.ShiftRightOne();
    EXPECT_TRUE(one.IsZero());
    EXPECT_EQ(one.BitLength(), 0);
}

TEST(BigUnsigned, Subtract)
{
    struct Row {
        std::string minuend;
        std::string subtrahend;
        std::string expected;
    };
    // No subtrahend exceeds its minuend, so every difference is a whole number from zero up. 2^192
    // - 2^188 is 15 * 2^188, an f and 47 zeros.
    const Row rows[] = {
        { "5", "5", "0" },
        { "5", "0", "5" },
        { PowerOfTwo(192), "1", AllOnes(192) }, // the borrow runs through three limbs
        { PowerOfTwo(192), PowerOfTwo(192 - 4), "f" + std::string(47, '0') },
        { "10000000000000000", "ffffffffffffffff", "1" }, // the top limb goes
        { AllOnes(256), "fedcba9876543210", AllOnes(192) + "0123456789abcdef" },
        { "1" + AllOnes(128), AllOnes(128), PowerOfTwo(128) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.minuend.substr(0, 40) + " - " + row.subtrahend.substr(0, 40));
        BigUnsigned value = FromHex(row.minuend);
        value.Subtract(FromHex(row.subtrahend));
        EXPECT_EQ(HexOf(value), row.expected);
        EXPECT_EQ(value.IsZero(), row.expected == "0");
    }
}

TEST(BigUnsigned, Order)
{
    struct Row {
        std::string a;
        std::string b;
        std::strong_ordering expected;
    };
    const Row rows[] = {
        { "0", "0", std::strong_ordering::equal },
        { "0", "1", std::strong_ordering::less },
        { "10000000000000000", "ffffffffffffffff", std::strong_ordering::greater }, // more limbs
        { "10000000000000001", "10000000000000002", std::strong_ordering::less }, // lowest limb decides
        { "20000000000000001", "10000000000000002", std::strong_ordering::greater }, // highest decides
        { AllOnes(320), AllOnes(320), std::strong_ordering::equal },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.a.substr(0, 40) + " <=> " + row.b.substr(0, 40));
        EXPECT_EQ(FromHex(row.a) <=> FromHex(row.b), row.expected);
        // Comparing 0 with an ordering reverses it: less becomes greater and equal stays equal.
        // Swapped operands are thus checked without a second column.
        EXPECT_EQ(FromHex(row.b) <=> FromHex(row.a), 0 <=> row.expected);
        EXPECT_EQ(FromHex(row.a) == FromHex(row.b), row.expected == 0);
    }
}

TEST(BigUnsigned, BitsAroundAnIndex)
{
    // Bits 0, 64, 65 and 130 set, the top bit at 130.
    BigUnsigned value = FromHex("4"
                                "0000000000000003"
                                "0000000000000001");
    // The bit length is one more than the index of the top set bit, 130 here.
    EXPECT_EQ(value.BitLength(), 131);
    struct Row {
        std::int64_t index;
        bool bit;
        bool anyBelow;
    };
    // The index itself does not count as below: at 0 the bit is set yet nothing lies under it,
    // while at 1 bit 0 is already seen.
    const Row rows[] = {
        { 0, true, false }, { 1, false, true }, { 63, false, true }, { 64, true, true }, { 65, true, true },
        { 130, true, true }, { 131, false, true }, { 500, false, true }, // far above the top limb
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(value.Bit(row.index), row.bit);
        EXPECT_EQ(value.AnyBitBelow(row.index), row.anyBelow);
    }
    // 2^128 and 2^128 + 2^70: a set bit in a whole limb below the index, or only in the part of its
    // own limb below it.
    EXPECT_FALSE(FromHex("1" + std::string(32, '0')).AnyBitBelow(128));
    // The digit 4 has 17 digits after it, so it stands for 2^(4 * 17 + 2) = 2^70. Index 71 is the
    // lowest that sees this bit, and 70 must not.
    const BigUnsigned partial = FromHex("100000000000000400000000000000000");
    EXPECT_TRUE(partial.AnyBitBelow(128));
    EXPECT_TRUE(partial.AnyBitBelow(100));
    EXPECT_TRUE(partial.AnyBitBelow(71));
    EXPECT_FALSE(partial.AnyBitBelow(70));

    // The bits from an index up, at most 64 of them.
    EXPECT_EQ(value.BitsFrom(67), 0x8000000000000000u);
    // Bit 130 lands at 130 - 70 = 60, and the places above it read as zero.
    EXPECT_EQ(value.BitsFrom(70), 0x1000000000000000u);
    EXPECT_EQ(FromHex("ba9876543210"
                      "f123456789abcdef")
                  .BitsFrom(60),
        0xba9876543210fu); // two limbs
    EXPECT_EQ(FromHex("fedcba9876543210").BitsFrom(0), 0xfedcba9876543210u);
    // An index beyond the top limb must give 0, and so must any index into zero, which has no set
    // bit.
    EXPECT_EQ(FromHex("fedcba9876543210").BitsFrom(200), 0u);
    EXPECT_EQ(BigUnsigned(0).BitsFrom(0), 0u);
}

TEST(BigUnsigned, DivideWithRemainder)
{
    struct Row {
        std::string numerator;
        std::string denominator;
        std::string quotient;
        std::string remainder;
    };
    // In the 200-bit row the denominator is 2^72 + 5 and the quotient 2^128 - 5 * 2^56. Their
    // product is 2^200 - 25 * 2^56, which leaves 25 * 2^56 - 1, or 18ffffffffffffff.
    const Row rows[] = {
        { "0", "7", "0", "0" },
        { "6", "7", "0", "6" },
        { "7", "7", "1", "0" },
        { "64", "7", "e", "2" },
        { "1d6329f1c35ca4bfabb9f5610000000000", "11b7aa4b87e16e1", "1a89e7b5b423d32e2ed0",
            "86b9bce202fb30" }, // 10^40 / 7^20
        { AllOnes(200), "1000000000000000005", "fffffffffffffffffb00000000000000",
            "18ffffffffffffff" }, // a quotient of 128 bits
        { PowerOfTwo(100), "1", PowerOfTwo(100), "0" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.numerator.substr(0, 40) + " / " + row.denominator.substr(0, 40));
        BigUnsigned numerator = FromHex(row.numerator);
        // The quotient is returned and the remainder replaces the numerator, so each row needs a
        // fresh, modifiable numerator.
        const UInt128 quotient = DivideWithRemainder(numerator, FromHex(row.denominator));
        // HexOf takes only a BigUnsigned, so the 128-bit quotient is rebuilt from its halves: the
        // high one moved up 64 bits, then the low one added with factor 1.
        BigUnsigned quotientNumber(static_cast<std::uint64_t>(quotient >> 64));
        quotientNumber.ShiftLeft(64);
        quotientNumber.MultiplyAdd(1, static_cast<std::uint64_t>(quotient));
        EXPECT_EQ(HexOf(quotientNumber), row.quotient);
        EXPECT_EQ(HexOf(numerator), row.remainder);
    }
}

// Denominators of thousands of bits, as the conversions meet them: d = 5^k * 2^s and n = d * q + r.
// 5^4968 * 2^64 is the largest a written value meets; 5^9000 (20898 bits) only a long mantissa.
TEST(BigUnsigned, DivideLongNumbers)
{
    struct Row {
        std::int64_t fives;
        std::int64_t twos;
        std::uint64_t quotient;
        std::uint64_t remainder;
    };
    // Each remainder is far smaller than its denominator, as it must be for quotient and remainder
    // to come back unchanged. With quotient 0 the numerator is just 12345, shorter than the
    // denominator.
    const Row rows[] = {
        { 3000, 0, 3, 7 },
        { 4968, 64, 0xffffffffffffffff, 0xfffffffffffffffe },
        { 9000, 0, 0x8000000000000001, 1 },
        { 9000, 1000, 0, 12345 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fives);
        BigUnsigned denominator(1);
        denominator.MultiplyByPowerOfFive(row.fives);
        denominator.ShiftLeft(row.twos);
        // The numerator starts as a copy, since the denominator is still needed unchanged for the
        // division.
        BigUnsigned numerator = denominator;
        numerator.MultiplyAdd(row.quotient, row.remainder);
        // Confirms that the row was built as meant before dividing: the numerator has fewer bits
        // than the denominator exactly when the quotient is 0.
        ASSERT_EQ(numerator.BitLength() >= denominator.BitLength(), row.quotient != 0);

        EXPECT_EQ(DivideWithRemainder(numerator, denominator), UInt128 { row.quotient });
        EXPECT_EQ(HexOf(numerator), HexOf(BigUnsigned(row.remainder)));
    }
}

// Copies and moves between numbers held in the object and numbers on the heap keep every value
// and share nothing.
TEST(BigUnsigned, CopiesAndMovesKeepTheirOwnValue)
{
    // 2^20000 is larger than the 2^13000 that already outgrows the object, so this number lives on
    // the heap, while 0x1234 stays inside.
    BigUnsigned large(1);
    large.ShiftLeft(20000);
    const std::string largeHex = HexOf(large);
    const BigUnsigned small(0x1234);

    // Pointers are listed so that the loop works on the two originals; a list of values would hold
    // copies.
    for (const BigUnsigned* source : std::initializer_list<const BigUnsigned*> { &small, &large }) {
        const std::string hex = HexOf(*source);
        SCOPED_TRACE(hex.size());
        BigUnsigned copy = *source;
        // Changing the copy would show in the source if both used the same storage; 0x1234 becomes
        // 0x369d only in the copy.
        copy.MultiplyAdd(3, 1);
        EXPECT_EQ(HexOf(*source), hex);

        // Assignment runs into both a small and a large target, so with the two sources every
        // pairing of object and heap storage occurs.
        BigUnsigned intoSmall(7);
        intoSmall = *source;
        EXPECT_EQ(HexOf(intoSmall), hex);
        BigUnsigned intoLarge = large;
        intoLarge = *source;
        EXPECT_EQ(HexOf(intoLarge), hex);

        // From here on intoSmall is not read again, as its value has been handed over; the same
        // goes for moved below.
        BigUnsigned moved = std::move(intoSmall);
        EXPECT_EQ(HexOf(moved), hex);
        BigUnsigned movedIntoLarge = large;
        movedIntoLarge = std::move(moved);
        EXPECT_EQ(HexOf(movedIntoLarge), hex);
        // A number that took over another's storage must still be able to grow; four bits to the
        // left append one zero digit.
        movedIntoLarge.ShiftLeft(4);
        EXPECT_EQ(HexOf(movedIntoLarge), hex + "0");
        EXPECT_EQ(HexOf(*source), hex);
    }
    // The large number was copied from in both rounds and must still hold its first value.
    EXPECT_EQ(HexOf(large), largeHex);
}

} // namespace
