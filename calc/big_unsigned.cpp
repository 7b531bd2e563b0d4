/*
 * Does exact arithmetic on numbers of many 64-bit limbs: values grow by multiplying in words,
 * powers of five and shifts, and are then divided or have their bits inspected. Limbs() picks the
 * inline array or, once Reserve or CopyFrom has filled m_heap, the heap, so a pointer taken before
 * Reserve must be fetched again after it. BitLength and the comparison rely on the top limb being
 * nonzero, which is why operations that can clear it end in Trim.
 */
#include "calc/big_unsigned.h"

#include "calc/extended_layout.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

namespace tavrelo {

namespace {

using U64 = std::uint64_t;

constexpr std::size_t kLimbBits = 64;

// A negative position would wrap to a huge index; only builds with assertions catch it.
std::size_t IndexOf(std::int64_t position)
{
    assert(position >= 0);
    return static_cast<std::size_t>(position);
}

} // namespace

BigUnsigned::BigUnsigned(std::uint64_t value)
    : m_size(value != 0 ? 1 : 0)
{
    m_inline[0] = value;
}

BigUnsigned::BigUnsigned(const BigUnsigned& other)
{
    CopyFrom(other);
}

BigUnsigned::BigUnsigned(BigUnsigned&& other) noexcept
{
    *this = std::move(other);
}

BigUnsigned& BigUnsigned::operator=(const BigUnsigned& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

BigUnsigned& BigUnsigned::operator=(BigUnsigned&& other) noexcept
{
    if (this == &other)
        return *this;
    if (other.m_heap.empty()) {
        // Fits inline, and so in whatever this one holds now.
        std::copy_n(other.m_inline.data(), other.m_size, Limbs());
    } else {
        m_heap = std::move(other.m_heap);
        // With its heap empty and its size set to 0 below, the source is a usable zero again.
        other.m_heap.clear();
    }
    m_size = std::exchange(other.m_size, 0);
    return *this;
}

// A heap once taken is kept for shorter values too. It is only allocated for more limbs than
// Capacity(), so it is never smaller than the inline array.
void BigUnsigned::CopyFrom(const BigUnsigned& other)
{
    if (other.m_size > Capacity())
        m_heap.assign(other.Limbs(), other.Limbs() + other.m_size);
    else
        std::copy_n(other.Limbs(), other.m_size, Limbs());
    m_size = other.m_size;
}

void BigUnsigned::Reserve(std::size_t count)
{
    if (count <= Capacity())
        return;
    // At least doubling keeps repeated one-limb growth cheap: needing limb 193 allocates 384.
    std::vector<U64> grown(std::max(count, 2 * Capacity()));
    std::copy_n(Limbs(), m_size, grown.data());
    m_heap = std::move(grown);
}

void BigUnsigned::Trim()
{
    const U64* limbs = Limbs();
    while (m_size > 0 && limbs[m_size - 1] == 0)
        --m_size;
}

std::int64_t BigUnsigned::BitLength() const
{
    if (m_size == 0)
        return 0;
    return static_cast<std::int64_t>(
        (m_size - 1) * kLimbBits + static_cast<std::size_t>(std::bit_width(Limbs()[m_size - 1])));
}

bool BigUnsigned::Bit(std::int64_t index) const
{
    const std::size_t limb = IndexOf(index) / kLimbBits;
    return limb < m_size && ((Limbs()[limb] >> (IndexOf(index) % kLimbBits)) & 1) != 0;
}

bool BigUnsigned::AnyBitBelow(std::int64_t index) const
{
    const U64* limbs = Limbs();
    const std::size_t whole = std::min(IndexOf(index) / kLimbBits, m_size);
    for (std::size_t i = 0; i < whole; ++i) {
        if (limbs[i] != 0)
            return true;
    }
    const std::size_t part = IndexOf(index) % kLimbBits;
    // For index 70, limb 0 is checked whole, then limb 1 is shifted left by 58 so that only its
    // low 6 bits remain. With part 0 the shift would be by 64, which is undefined.
    return whole < m_size && part != 0 && (limbs[whole] << (kLimbBits - part)) != 0;
}

std::uint64_t BigUnsigned::BitsFrom(std::int64_t index) const
{
    assert(BitLength() - index <= 64);
    const U64* limbs = Limbs();
    const std::size_t limb = IndexOf(index) / kLimbBits;
    const std::size_t shift = IndexOf(index) % kLimbBits;
    if (limb >= m_size)
        return 0;
    U64 bits = limbs[limb] >> shift;
    if (shift != 0 && limb + 1 < m_size)
        bits |= limbs[limb + 1] << (kLimbBits - shift);
    return bits;
}

void BigUnsigned::MultiplyAdd(std::uint64_t factor, std::uint64_t addend)
{
    U64* limbs = Limbs();
    U64 carry = addend;
    for (std::size_t i = 0; i < m_size; ++i) {
        // Cannot overflow: (2^64 - 1)^2 + (2^64 - 1) is still below 2^128. For a zero number the
        // loop is skipped and the addend becomes the first limb.
        const UInt128 product = UInt128 { limbs[i] } * factor + carry;
        limbs[i] = static_cast<U64>(product);
        carry = static_cast<U64>(product >> 64);
    }
    if (carry != 0) {
        Reserve(m_size + 1);
        Limbs()[m_size++] = carry;
    } else {
        Trim(); // a factor of 0
    }
}

void BigUnsigned::MultiplyByPowerOfFive(std::int64_t exponent)
{
    // One limb multiplication for every 27 powers of five.
    constexpr U64 kLargest = extended::PowerOfFive(extended::kLargestPowerOfFive);
    for (; exponent >= extended::kLargestPowerOfFive; exponent -= extended::kLargestPowerOfFive)
        MultiplyAdd(kLargest, 0);
    if (exponent > 0)
        MultiplyAdd(extended::PowerOfFive(static_cast<int>(exponent)), 0);
}

void BigUnsigned::ShiftLeft(std::int64_t bits)
{
    if (m_size == 0 || bits == 0)
        return;
    const std::size_t limbShift = IndexOf(bits) / kLimbBits;
    const std::size_t bitShift = IndexOf(bits) % kLimbBits;
    Reserve(m_size + limbShift + 1);
    U64* limbs = Limbs();
    if (bitShift != 0) {
        const U64 top = limbs[m_size - 1] >> (kLimbBits - bitShift);
        // Runs from the top down, so each limb reads its lower neighbour before that one is
        // shifted.
        for (std::size_t i = m_size - 1; i > 0; --i)
            limbs[i] = (limbs[i] << bitShift) | (limbs[i - 1] >> (kLimbBits - bitShift));
        limbs[0] <<= bitShift;
        if (top != 0)
            limbs[m_size++] = top;
    }
    if (limbShift != 0) {
        std::memmove(limbs + limbShift, limbs, m_size * sizeof(U64));
        std::fill_n(limbs, limbShift, U64 { 0 });
        m_size += limbShift;
    }
}

void BigUnsigned::ShiftRightOne()
{
    if (m_size == 0)
        return;
    U64* limbs = Limbs();
    for (std::size_t i = 0; i + 1 < m_size; ++i)
        limbs[i] = (limbs[i] >> 1) | (limbs[i + 1] << 63);
    limbs[m_size - 1] >>= 1;
    Trim();
}

void BigUnsigned::Subtract(const BigUnsigned& other)
{
    assert(other <= *this);
    U64* limbs = Limbs();
    const U64* subtrahends = other.Limbs();
    U64 borrow = 0;
    // Stops early once the other number is used up and nothing is left to borrow; higher limbs
    // stay as they are.
    for (std::size_t i = 0; i < m_size && (i < other.m_size || borrow != 0); ++i) {
        const U64 subtrahend = i < other.m_size ? subtrahends[i] : 0;
        const U64 difference = limbs[i] - subtrahend - borrow;
        // Equal limbs still borrow when a borrow comes in: 5 - 5 - 1 wraps around.
        borrow = (limbs[i] < subtrahend || (limbs[i] == subtrahend && borrow != 0)) ? 1 : 0;
        limbs[i] = difference;
    }
    assert(borrow == 0);
    Trim();
}

std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b)
{
    // Without zero limbs on top, the number with more limbs is the larger.
    if (a.m_size != b.m_size)
        return a.m_size <=> b.m_size;
    const U64* x = a.Limbs();
    const U64* y = b.Limbs();
    for (std::size_t i = a.m_size; i-- > 0;) {
        if (x[i] != y[i])
            return x[i] <=> y[i];
    }
    return std::strong_ordering::equal;
}

UInt128 DivideWithRemainder(BigUnsigned& numerator, const BigUnsigned& denominator)
{
    assert(!denominator.IsZero());
    const std::int64_t shift = numerator.BitLength() - denominator.BitLength();
    UInt128 quotient = 0;
    if (shift < 0)
        return quotient;
    // numerator < 2^(n bits) <= 2 * denominator * 2^shift: one quotient bit per step down.
    assert(shift < 128);
    // For 13 / 3 the shift is 4 - 2 = 2: step 12 fits and leaves 1, steps 6 and 3 do not, so the
    // quotient is 4 and the remainder 1.
    BigUnsigned step = denominator;
    step.ShiftLeft(shift);
    for (std::int64_t bit = shift;; --bit) {
        if (step <= numerator) {
            numerator.Subtract(step);
            quotient |= UInt128 { 1 } << bit;
        }
        if (bit == 0)
            break;
        // Loses no bit, since it only undoes part of the left shift above. The numerator stays
        // below twice the step, so one subtraction per bit is enough.
        step.ShiftRightOne();
    }
    return quotient;
}

} // namespace tavrelo
