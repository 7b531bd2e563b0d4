// ParseStrictInteger on any bytes. Checked: the error position lies in 0 .. length + 1; an accepted
// text means exactly what std::from_chars reads from its digits (decimal, or hexadecimal after the
// prefix, as a 32-bit pattern); and a plain decimal text that from_chars reads in full as a 32-bit
// number is accepted with that value, one that it finds out of range is rejected.
#include "calc/parse.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

using namespace tavrelo;

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text)
{
    std::fprintf(
        stderr, "ParseStrictInteger(\"%.*s\"): %s\n", static_cast<int>(text.size()), text.data(), what);
    std::abort();
}

template <typename T> bool ReadsWhole(std::string_view digits, int base, T& value, std::errc& error)
{
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    error = ec;
    return end == digits.data() + digits.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StrictIntegerResult result = ParseStrictInteger(text);
    if (result.errorPosition < 0 || static_cast<std::size_t>(result.errorPosition) > size + 1)
        Fail("error position out of range", text);

    std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), size));
    const bool hex = !rest.empty()
        && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X'
            || (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')));

    if (result.errorPosition == 0) {
        std::errc error {};
        if (hex) {
            rest.remove_prefix(rest[0] == '0' ? 2 : 1);
            std::uint32_t bits = 0;
            if (rest.empty() || !ReadsWhole(rest, 16, bits, error) || error != std::errc()
                || static_cast<std::int32_t>(bits) != result.value)
                Fail("accepted hexadecimal text does not hold the value", text);
        } else {
            if (!rest.empty() && rest[0] == '+')
                rest.remove_prefix(1);
            std::int32_t value = 0;
            if (rest.empty() || rest[0] == '+' || !ReadsWhole(rest, 10, value, error) || error != std::errc()
                || value != result.value)
                Fail("accepted decimal text does not hold the value", text);
        }
        return 0;
    }

    // Rejected: a plain decimal number (optional minus, digits) must then be out of range.
    if (!hex && !rest.empty() && rest[0] != '+') {
        std::int32_t value = 0;
        std::errc error {};
        if (ReadsWhole(rest, 10, value, error) && error == std::errc())
            Fail("rejected a decimal number in the 32-bit range", text);
    }
    return 0;
}
