// ParseLocaleReal on any bytes; the first byte picks the decimal separator. Checked: the only
// exception is EConvertError, whose whole message quotes the text byte for byte, zero bytes
// included; the x87 control word is the same after the call; and under a point separator an
// accepted text, without its trailing blanks, reads the same under ParseStrictReal (which only
// refuses an unfinished exponent).
#include "calc/errors.h"
#include "calc/locale_separator.h"
#include "calc/parse.h"
#include "common/bits.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tavrelo;

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text)
{
    // The text is written whole, zero bytes included.
    std::fputs("ParseLocaleReal(\"", stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fprintf(stderr, "\") with '%c': %s\n", LocaleDecimalSeparator(), what);
    std::abort();
}

std::uint16_t ControlWord()
{
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char kSeparators[] = { '.', ',', '\'', ' ', 'e', '5', '-', '\xb7' };
    SetLocaleDecimalSeparator(kSeparators[data[0] % sizeof kSeparators]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::uint16_t controlBefore = ControlWord();
    long double value = 0.0L;
    try {
        value = ParseLocaleReal(text);
    } catch (const EConvertError& error) {
        const std::string expected = "'" + std::string(text) + "' ist kein gültiger Gleitkommawert";
        if (error.Message() != expected)
            Fail("message does not quote the text", text);
        if (ControlWord() != controlBefore)
            Fail("control word changed", text);
        return 0;
    }
    if (ControlWord() != controlBefore)
        Fail("control word changed", text);

    if (LocaleDecimalSeparator() == '.') {
        const std::string_view trimmed = text.substr(0, text.find_last_not_of(' ') + 1);
        try {
            const StrictRealResult strict = ParseStrictReal(trimmed);
            if (strict.errorPosition == 0) {
                if (!SameBits(strict.value, value))
                    Fail("value differs from ParseStrictReal's", text);
            } else if (static_cast<std::size_t>(strict.errorPosition) != trimmed.size() + 1) {
                Fail("ParseStrictReal rejects more than an unfinished exponent", text);
            }
        } catch (const EOverflow&) {
            Fail("ParseStrictReal overflows where this accepted", text);
        }
    }
    return 0;
}
