// ParseStrictReal on any bytes. Checked: the error position lies in 0 .. length + 1; the text up to
// the rejected character fits the form or is merely unfinished; anything appended to an accepted
// text is rejected right after it; a leading minus flips only the sign bit; and accepted texts with
// a mantissa digit and a short exponent agree bit for bit with the C library read in the "C" locale.
#include "calc/errors.h"
#include "calc/parse.h"
#include "common/bits.h"
#include "common/c_locale.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

using namespace tavrelo;

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text)
{
    std::fprintf(stderr, "ParseStrictReal(\"%.*s\"): %s\n", static_cast<int>(text.size()), text.data(), what);
    std::abort();
}

// The result, or nothing when the mantissa or the value overflowed.
std::optional<StrictRealResult> Parse(std::string_view text)
{
    try {
        return ParseStrictReal(text);
    } catch (const EOverflow&) {
        return std::nullopt;
    }
}

void CheckAgainstCLibrary(std::string_view text, const std::optional<StrictRealResult>& result)
{
    // Only where both read the same language: a mantissa digit, and an exponent of at most three
    // digits so that no power of ten reaches the infinite or zero range rules.
    const std::size_t letter = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, letter);
    if (mantissa.find_first_of("0123456789") == std::string_view::npos || text.size() > 300)
        return;
    if (letter != std::string_view::npos) {
        std::size_t i = letter + 1;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        while (i < text.size() && text[i] == '0')
            ++i;
        if (text.size() - i > 3)
            return;
    }
    const OracleResult expected = ReadWithCLocale(std::string(text));
    if (!expected.consumedAll)
        Fail("accepted, but the C library reads less of it", text);
    if (!result) {
        if (!std::isinf(expected.value))
            Fail("overflow, but the C library reads a finite value", text);
    } else if (!SameBits(result->value, expected.value)) {
        Fail("value differs from the C library's", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<StrictRealResult> result = Parse(text);
    if (!result) {
        CheckAgainstCLibrary(text, result);
        return 0;
    }
    const std::int32_t position = result->errorPosition;
    if (position < 0 || static_cast<std::size_t>(position) > size + 1)
        Fail("error position out of range", text);

    if (position != 0) {
        if (!(result->value >= 0.0L) || std::signbit(result->value))
            Fail("value of a rejected text is not a whole number without sign", text);
        if (static_cast<std::size_t>(position) <= size) {
            // Up to the rejected character the text fits, or only needs more characters.
            const std::string_view head = text.substr(0, static_cast<std::size_t>(position) - 1);
            const std::optional<StrictRealResult> headResult = Parse(head);
            if (headResult && headResult->errorPosition != 0
                && static_cast<std::size_t>(headResult->errorPosition) != head.size() + 1)
                Fail("the text before the rejected character is itself malformed", text);
        }
        return 0;
    }

    // Accepted: an appended letter is rejected just after the text.
    const std::string longer = std::string(text) + "x";
    const std::optional<StrictRealResult> longerResult = Parse(longer);
    if (!longerResult || static_cast<std::size_t>(longerResult->errorPosition) != size + 1)
        Fail("a letter after an accepted text is not rejected at its own position", text);

    if (size > 0 && text[0] != ' ' && text[0] != '+' && text[0] != '-') {
        const std::optional<StrictRealResult> negated = Parse("-" + std::string(text));
        if (!negated || negated->errorPosition != 0 || !SameBits(negated->value, -result->value))
            Fail("a leading minus does not just flip the sign", text);
    }
    CheckAgainstCLibrary(text, result);
    return 0;
}
