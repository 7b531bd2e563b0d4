#pragma once
// Where a screen reader's character, word, sentence, line and paragraph units lie in a field's
// one-line number text. Plain arithmetic on the text, so every answer is immediate: no unit search
// that could fail to end, whatever the text or the offset. It stands in for the toolkit's own
// search, which never ends on a word at the end of the text, in Qt 6.4 as in 6.8 (see
// accessible.cpp).
#include <QAccessible>
#include <QStringView>

#include <string_view>

namespace tavrelo {

// Whether the UTF-16 unit at position i is the second half of a surrogate pair, which no character
// boundary splits. False outside the text.
bool SecondHalfOfPairAt(QStringView text, qsizetype i);

// A span of UTF-16 positions [start, end). {-1, -1}: the offset was outside the text.
struct TextSpan {
    int start = -1;
    int end = -1;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Units of a field's text:
// - a character is one UTF-16 unit, or a whole surrogate pair;
// - a word is a run of non-blank characters with the blanks after it ("763,2", "-", "---" and
//   "1,5e2" are one word each); blanks in front of the first word are a unit of their own;
// - a sentence, a line, a paragraph and "no boundary" are the whole text: a number is one of each.
// Offsets run from 0 to the text's length. At the length there is no character, and the last word
// (or the whole text) is the one "at" it, since a reader asks there with the caret behind the number.

// The unit that contains offset. The empty span {offset, offset} where there is none.
TextSpan TextUnitAt(std::u16string_view text, int offset, QAccessible::TextBoundaryType unit);
// The unit just before the one at offset; {0, 0} when that one starts the text.
TextSpan TextUnitBefore(std::u16string_view text, int offset, QAccessible::TextBoundaryType unit);
// The unit just after the one at offset; {length, length} when that one ends the text.
TextSpan TextUnitAfter(std::u16string_view text, int offset, QAccessible::TextBoundaryType unit);

} // namespace tavrelo
