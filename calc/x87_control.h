#pragma once
// The x87 unit's control word, which decides the precision of every long double operation. The
// calculator's arithmetic wants 64-bit significands, rounding to nearest and no exception traps:
// 0x037F. A program's main thread starts that way on both systems, but a thread that Windows
// starts (CreateThread, a thread pool's callback) begins at 53 bits, where every extended result
// silently comes out rounded like a double.

#include <cstdint>

namespace tavrelo {

inline constexpr std::uint16_t kExtendedControlWord = 0x037F;

// Loads kExtendedControlWord into the x87 unit of the calling thread.
void UseExtendedPrecision() noexcept;

// The calling thread's x87 control word as it is now.
std::uint16_t X87ControlWord() noexcept;

} // namespace tavrelo
