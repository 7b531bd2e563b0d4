/*
 * Sets and reads the x87 control word through inline assembly.
 */
#include "calc/x87_control.h"

namespace tavrelo {

void UseExtendedPrecision() noexcept
{
    // fldcw loads only from memory, hence this local copy.
    const std::uint16_t word = kExtendedControlWord;
    __asm__ volatile("fldcw %0" : : "m"(word));
}

std::uint16_t X87ControlWord() noexcept
{
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

} // namespace tavrelo
