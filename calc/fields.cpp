/*
 * Translates field identifiers to names and back through one table, and counts the characters of
 * UTF-8 text.
 */
#include "calc/fields.h"

#include <algorithm>

namespace tavrelo {

namespace {
// Indexed by the enumerator's value, so the order must follow FieldId.
constexpr std::array<std::string_view, 5> kNames
    = { "EditEckenanzahl", "EditEckWinkel", "EditGehrungsWinkel", "EditLaengendifferenz", "EditFriesbreite" };
}

std::string_view FieldName(FieldId field)
{
    return kNames[static_cast<std::size_t>(field)];
}

std::optional<FieldId> FieldFromName(std::string_view name)
{
    for (FieldId candidate : kAllFields) {
        if (FieldName(candidate) == name)
            return candidate;
    }
    return std::nullopt;
}

int CharacterCount(std::string_view text)
{
    // Continuation bytes have the top bits 10: of C3 A4 (ä) only C3 counts.
    return static_cast<int>(std::count_if(text.begin(), text.end(),
        [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u; }));
}

} // namespace tavrelo
