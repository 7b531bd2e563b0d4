/*
 * Converts text between UTF-8 and the UTF-16 of Windows, translates positions between characters
 * and UTF-16 units, and composes the caption, the error box's text and the application title. The
 * functions share no state. A character here is a code point, so a surrogate pair takes two units
 * but counts once.
 */
#include "win32/text.h"

#include "caption_settings.h"

#include <windows.h>

#include <cwctype>

namespace tavrelo::win32 {

namespace {

bool SecondHalfOfPair(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string_view Trimmed(std::string_view text)
{
    // A fixed list does not depend on the locale, and no byte of a multi-byte UTF-8 character is
    // in it.
    const auto blank
        = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::wstring Widen(std::string_view utf8)
{
    // The conversion call reports a length of zero as an error, so empty text is answered
    // beforehand.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // This call only measures. As the size is given explicitly, no terminating null is counted or
    // written.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return text;
}

std::string Narrow(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    const int size = static_cast<int>(utf16.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

int CharacterIndex(std::wstring_view text, int utf16Position)
{
    // A negative position counts as the start, and one past the end as the end.
    const std::size_t end
        = utf16Position < 0 ? 0 : std::min(static_cast<std::size_t>(utf16Position), text.size());
    int characters = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (!SecondHalfOfPair(text[i]))
            ++characters;
    }
    return characters;
}

int Utf16Position(std::wstring_view text, int characterIndex)
{
    std::size_t i = 0;
    // With a, a surrogate pair and b, index 2 gives position 3, behind the whole pair; an index
    // past the end gives 4.
    for (int characters = 0; i < text.size() && characters < characterIndex; ++characters) {
        ++i;
        if (i < text.size() && SecondHalfOfPair(text[i]))
            ++i;
    }
    return static_cast<int>(i);
}

std::string WindowCaption(std::string_view authorName, std::string_view webAddress)
{
    std::string caption = "Tavrelo";
    // A blank part drops out together with the spaces that would set it off.
    if (const std::string_view name = Trimmed(authorName); !name.empty())
        caption.append("  ").append(name);
    if (const std::string_view address = Trimmed(webAddress); !address.empty())
        caption.append("   ").append(address);
    return caption;
}

std::wstring Form1Caption()
{
    return Widen(WindowCaption(TAVRELO_AUTHOR_NAME, TAVRELO_WEB_ADDRESS));
}

std::wstring ErrorBoxText(const std::string& utf8Message)
{
    std::wstring text = Widen(utf8Message);
    // 0x2E is the full stop, so a message ending in one, or in a lower character such as '!',
    // stays as it is. The unsigned cast lets the last byte of a non-ASCII letter count as higher.
    if (!utf8Message.empty() && static_cast<unsigned char>(utf8Message.back()) > 0x2E)
        text += L'.';
    return text;
}

std::wstring ApplicationTitle(std::wstring_view programPath)
{
    std::wstring_view name = programPath;
    if (const std::size_t slash = name.rfind(L'\\'); slash != std::wstring_view::npos)
        name.remove_prefix(slash + 1);
    // The folders are gone by now, so a dot in their names cuts nothing. The first dot ends the
    // name: C:\Tools\my.tool.exe gives "My".
    if (const std::size_t dot = name.find(L'.'); dot != std::wstring_view::npos)
        name = name.substr(0, dot);
    std::wstring title(name);
    for (std::size_t i = 0; i < title.size(); ++i)
        title[i] = static_cast<wchar_t>(i == 0 ? std::towupper(title[i]) : std::towlower(title[i]));
    return title;
}

} // namespace tavrelo::win32
