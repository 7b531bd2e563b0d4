/*
 * Converts floating-point values to hexadecimal text and back. Writing takes the value's bits
 * apart into sign, exponent and significand, deals with infinities, NaNs and zeros first, and
 * hands the rest to one shared composer, so no locale plays a part. Reading leaves the conversion
 * to the C library, with the numeric locale switched to "C" for just that call.
 */
#include "hex_float.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace tavrelo {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

// "0x" lead "." digits "p" exponent, the digits' trailing zeros dropped (and the point with them).
std::string Compose(bool negative, unsigned lead, std::uint64_t rest, int restDigits, int exponent)
{
    // For the double 1.5, lead is 1 and rest is 0x8000000000000: the 13 digits shrink to "8" and
    // the text is "0x1.8p+0".
    std::string text = negative ? "-0x" : "0x";
    text += kDigits[lead];
    std::string digits;
    for (int i = restDigits - 1; i >= 0; --i)
        digits += kDigits[(rest >> (4 * i)) & 0xfu];
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (!digits.empty())
        text += "." + digits;
    text += exponent < 0 ? "p-" : "p+";
    text += std::to_string(exponent < 0 ? -exponent : exponent);
    return text;
}

std::string Special(bool negative, bool nan)
{
    return std::string(negative ? "-" : "") + (nan ? "nan" : "inf");
}

// Reads with '.' as the point. POSIX: a "C" locale for this thread only. Windows: this thread's
// own locale, switched to "C" and back.
class CNumericScope {
public:
#ifdef _WIN32
    CNumericScope()
        : m_perThread(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE))
    {
        // The thread has its own locale by now, so these calls leave other threads alone. The name
        // is copied because the next setlocale may overwrite the returned string.
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        m_previous = previous != nullptr ? previous : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumericScope()
    {
        // The locale goes back while the thread still has its own; only then is the earlier mode
        // restored.
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        _configthreadlocale(m_perThread);
    }
#else
    CNumericScope()
        : m_previous(uselocale(CLocale()))
    {
    }
    ~CNumericScope()
    {
        uselocale(m_previous);
    }
#endif
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
#ifdef _WIN32
    int m_perThread;
    std::string m_previous;
#else
    static locale_t CLocale()
    {
        // Made once, on first use, and kept for the life of the process, so a scope never has to
        // free it.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t m_previous;
#endif
};

template <typename Float> std::optional<Float> Read(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    const CNumericScope scope;
    const char* begin = text.c_str();
    char* end = nullptr;
    Float value;
    if constexpr (sizeof(Float) == sizeof(double))
        value = std::strtod(begin, &end);
    else
        value = std::strtold(begin, &end);
    // Text left over after the number, or a zero byte inside the text, stops the conversion short
    // of the end and gives nullopt.
    if (end != begin + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string HexFloatText(long double value)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signExponent;
    // Expects the x87 layout, low byte first: 8 bytes of significand, then 2 of sign and exponent.
    // Padding after them is ignored.
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const bool negative = (signExponent & 0x8000u) != 0;
    const int biased = signExponent & 0x7fff;
    // The shift drops the explicit integer bit, which is set in an infinity too.
    if (biased == 0x7fff)
        return Special(negative, (significand << 1) != 0);
    if (biased == 0 && significand == 0)
        return negative ? "-0x0p+0" : "0x0p+0";
    // Denormals count the smallest normal exponent's unit, and print with its exponent.
    const int exponent = (biased == 0 ? 1 : biased) - 16383 - 3;
    // The integer bit is stored, so it is part of the lead digit: 1 has significand
    // 0x8000000000000000 and biased exponent 16383, giving "0x8p-3".
    return Compose(
        negative, static_cast<unsigned>(significand >> 60), significand & 0x0fffffffffffffffu, 15, exponent);
}

std::string HexFloatText(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ffu);
    const std::uint64_t fraction = bits & 0xfffffffffffffu;
    if (biased == 0x7ff)
        return Special(negative, fraction != 0);
    if (biased == 0 && fraction == 0)
        return negative ? "-0x0p+0" : "0x0p+0";
    // A denormal has no implicit leading 1: the smallest one prints as "0x0.0000000000001p-1022".
    if (biased == 0)
        return Compose(negative, 0, fraction, 13, -1022);
    return Compose(negative, 1, fraction, 13, biased - 1023);
}

std::optional<long double> ReadExtended(const std::string& text)
{
    return Read<long double>(text);
}

std::optional<double> ReadDouble(const std::string& text)
{
    return Read<double>(text);
}

} // namespace tavrelo
