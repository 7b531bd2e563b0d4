#pragma once
// The window as the calculator sees it: five named text fields and five operations on them.
// The window binds them to its edit controls; InMemoryFields (calc/memory_fields.h) holds them as
// plain strings for tests and the replay tool. Texts are UTF-8; indices and counts are characters
// (code points) from 0, in memory and in the window alike: the window converts to its toolkit's
// UTF-16 positions in its edit control, and nowhere else.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavrelo {

enum class FieldId { Eckenanzahl, EckWinkel, GehrungsWinkel, Laengendifferenz, Friesbreite };

inline constexpr std::array<FieldId, 5> kAllFields = { FieldId::Eckenanzahl, FieldId::EckWinkel,
    FieldId::GehrungsWinkel, FieldId::Laengendifferenz, FieldId::Friesbreite };

// "EditEckenanzahl", "EditEckWinkel", "EditGehrungsWinkel", "EditLaengendifferenz", "EditFriesbreite".
std::string_view FieldName(FieldId field);
// The inverse of FieldName; nullopt when the name is none of the five.
std::optional<FieldId> FieldFromName(std::string_view name);

// The length of a field's text in characters, as the caret operations count them, not bytes:
// every byte that does not continue a UTF-8 sequence starts a character.
//   ""     -> 0
//   "40,0" -> 4
//   "ä"    -> 1 (two bytes)
//   "🙂"   -> 1 (four bytes; two UTF-16 units in the toolkit)
int CharacterCount(std::string_view text);

class Fields {
public:
    virtual ~Fields() = default;
    // The whole present text; an empty field gives the empty text.
    virtual std::string GetFieldText(FieldId field) const = 0;
    // Nothing happens when text equals the present text byte for byte (caret and selection stay).
    // Otherwise the text replaces the content and the caret stands at 0 with nothing selected.
    virtual void SetFieldText(FieldId field, std::string_view text) = 0;
    // The lower end of the present selection; with nothing selected, the caret.
    virtual int GetFieldCaret(FieldId field) const = 0;
    // The caret at index, nothing selected.
    virtual void SetFieldCaret(FieldId field, int index) = 0;
    // Selects count characters from the present selection start s; the caret ends at s + count.
    virtual void SelectFieldChars(FieldId field, int count) = 0;
};

} // namespace tavrelo
