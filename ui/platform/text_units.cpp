#include "ui/platform/text_units.h"

#include <QChar>

namespace tavrelo {

namespace {

bool IsBlank(char16_t c)
{
    return QChar::isSpace(c);
}

// The code unit at position i; positions are ints, as the accessibility interface counts them.
char16_t UnitAt(std::u16string_view text, int i)
{
    return text[static_cast<std::size_t>(i)];
}

enum class Kind { Character, Word, Whole };

Kind KindOf(QAccessible::TextBoundaryType unit)
{
    switch (unit) {
    case QAccessible::CharBoundary:
        return Kind::Character;
    case QAccessible::WordBoundary:
        return Kind::Word;
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary:
        return Kind::Whole;
    }
    return Kind::Whole;
}

// The character that contains position p (0 <= p < length).
TextSpan CharacterContaining(std::u16string_view text, int p)
{
    if (SecondHalfOfPairAt(text, p))
        return { p - 1, p + 1 };
    if (SecondHalfOfPairAt(text, p + 1))
        return { p, p + 2 };
    return { p, p + 1 };
}

// The word that contains position p (0 <= p < length).
TextSpan WordContaining(std::u16string_view text, int p)
{
    const int length = static_cast<int>(text.size());
    int start = p;
    // Back over the blanks that trail a word, then over the word itself.
    while (start > 0 && IsBlank(UnitAt(text, start)))
        --start;
    if (!IsBlank(UnitAt(text, start))) {
        while (start > 0 && !IsBlank(UnitAt(text, start - 1)))
            --start;
    }
    // From a word's start: the word, then its blanks. From the blanks in front of the first word:
    // those blanks only.
    int end = start;
    if (IsBlank(UnitAt(text, start))) {
        while (end < length && IsBlank(UnitAt(text, end)))
            ++end;
    } else {
        while (end < length && !IsBlank(UnitAt(text, end)))
            ++end;
        while (end < length && IsBlank(UnitAt(text, end)))
            ++end;
    }
    return { start, end };
}

TextSpan Containing(std::u16string_view text, int p, Kind kind)
{
    switch (kind) {
    case Kind::Character:
        return CharacterContaining(text, p);
    case Kind::Word:
        return WordContaining(text, p);
    case Kind::Whole:
        break;
    }
    return { 0, static_cast<int>(text.size()) };
}

bool Inside(std::u16string_view text, int offset)
{
    return offset >= 0 && offset <= static_cast<int>(text.size());
}

} // namespace

bool SecondHalfOfPairAt(QStringView text, qsizetype i)
{
    return i > 0 && i < text.size() && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
}

TextSpan TextUnitAt(std::u16string_view text, int offset, QAccessible::TextBoundaryType unit)
{
    if (!Inside(text, offset))
        return {};
    const int length = static_cast<int>(text.size());
    const Kind kind = KindOf(unit);
    if (offset < length)
        return Containing(text, offset, kind);
    if (kind == Kind::Character || length == 0)
        return { length, length };
    return Containing(text, length - 1, kind);
}

TextSpan TextUnitBefore(std::u16string_view text, int offset, QAccessible::TextBoundaryType unit)
{
    const TextSpan at = TextUnitAt(text, offset, unit);
    if (at.start < 0)
        return {};
    if (at.start == 0)
        return { 0, 0 };
    return Containing(text, at.start - 1, KindOf(unit));
}

TextSpan TextUnitAfter(std::u16string_view text, int offset, QAccessible::TextBoundaryType unit)
{
    const TextSpan at = TextUnitAt(text, offset, unit);
    if (at.start < 0)
        return {};
    const int length = static_cast<int>(text.size());
    if (at.end == length)
        return { length, length };
    return Containing(text, at.end, KindOf(unit));
}

} // namespace tavrelo
