#pragma once
// An exact unsigned whole number for the conversions between decimal text and extended values:
// both reduce D * 10^q to a ratio of whole numbers, D * 5^q * 2^q, and round its quotient by
// looking at the remainder. Only the operations they need.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrelo {

// An unsigned whole number of 128 bits: a product of two 64-bit words, or a quotient of up to 128
// bits. (__extension__: the type is a compiler's, not the language's.)
__extension__ typedef unsigned __int128 UInt128;

// Limbs of 64 bits, least significant first, no zero limb on top. Every number that writing an
// extended value meets (at most 5^4968 * 2^64, about 11600 bits) lives in the object itself, so
// formatting never allocates; longer ones (a mantissa of thousands of digits being read) move to
// the heap. Bit positions and lengths are counted from 0 at the least significant bit.
class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);
    BigUnsigned(const BigUnsigned& other);
    BigUnsigned(BigUnsigned&& other) noexcept;
    BigUnsigned& operator=(const BigUnsigned& other);
    BigUnsigned& operator=(BigUnsigned&& other) noexcept;
    ~BigUnsigned() = default;

    bool IsZero() const { return m_size == 0; }
    // The number of bits up to the highest set one: 0 for zero, 1 for one.
    std::int64_t BitLength() const;
    bool Bit(std::int64_t index) const;
    // Whether any bit below index is set.
    bool AnyBitBelow(std::int64_t index) const;
    // The bits from index upward as one limb; there must be at most 64 of them.
    std::uint64_t BitsFrom(std::int64_t index) const;

    // *this = *this * factor + addend
    void MultiplyAdd(std::uint64_t factor, std::uint64_t addend);
    void MultiplyByPowerOfFive(std::int64_t exponent);
    void ShiftLeft(std::int64_t bits);
    void ShiftRightOne();
    // *this -= other, where other <= *this.
    void Subtract(const BigUnsigned& other);

    friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b);
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) { return (a <=> b) == 0; }

private:
    static constexpr std::size_t kInlineLimbs = 192; // 12288 bits

    std::uint64_t* Limbs() { return m_heap.empty() ? m_inline.data() : m_heap.data(); }
    const std::uint64_t* Limbs() const { return m_heap.empty() ? m_inline.data() : m_heap.data(); }
    std::size_t Capacity() const { return m_heap.empty() ? kInlineLimbs : m_heap.size(); }
    // Room for at least count limbs, keeping the value.
    void Reserve(std::size_t count);
    void CopyFrom(const BigUnsigned& other);
    void Trim();

    std::size_t m_size = 0;
    // Only the first m_size limbs are ever read: no need to clear the rest on every construction.
    std::array<std::uint64_t, kInlineLimbs> m_inline;
    // Empty until the number outgrows m_inline; from then on it holds the limbs, and its size is
    // the capacity.
    std::vector<std::uint64_t> m_heap;
};

// floor(numerator / denominator), by shifting and subtracting; the quotient must be below 2^128
// and the denominator not zero. The numerator is left holding the remainder.
UInt128 DivideWithRemainder(BigUnsigned& numerator, const BigUnsigned& denominator);

} // namespace tavrelo
