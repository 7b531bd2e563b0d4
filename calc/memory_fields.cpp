#include "calc/memory_fields.h"

#include <algorithm>

namespace tavrelo {

namespace {
// Indices count characters, not bytes ("ä" is one character of two bytes).
int Length(const FieldState& state)
{
    return CharacterCount(state.text);
}
}

InMemoryFields::InMemoryFields()
{
    for (FieldId field : kAllFields) {
        // The window's controls are created holding their own names, minus the "Edit".
        m_fields[static_cast<std::size_t>(field)].text = std::string(FieldName(field).substr(4));
    }
}

const FieldState& InMemoryFields::State(FieldId field) const
{
    return m_fields[static_cast<std::size_t>(field)];
}

std::string InMemoryFields::GetFieldText(FieldId field) const
{
    return State(field).text;
}

void InMemoryFields::SetFieldText(FieldId field, std::string_view text)
{
    FieldState& state = m_fields[static_cast<std::size_t>(field)];
    if (state.text == text)
        return; // an unchanged text keeps caret and selection
    state.text = std::string(text);
    state.selStart = 0;
    state.selLength = 0;
}

int InMemoryFields::GetFieldCaret(FieldId field) const
{
    return State(field).selStart;
}

void InMemoryFields::SetFieldCaret(FieldId field, int index)
{
    FieldState& state = m_fields[static_cast<std::size_t>(field)];
    state.selStart = std::clamp(index, 0, Length(state));
    state.selLength = 0;
}

void InMemoryFields::SelectFieldChars(FieldId field, int count)
{
    FieldState& state = m_fields[static_cast<std::size_t>(field)];
    const int start = std::clamp(state.selStart, 0, Length(state));
    state.selStart = start;
    state.selLength = std::clamp(count, 0, Length(state) - start);
}

void InMemoryFields::Type(FieldId field, std::string_view text)
{
    FieldState& state = m_fields[static_cast<std::size_t>(field)];
    state.text = std::string(text);
    state.selStart = Length(state);
    state.selLength = 0;
}

void InMemoryFields::Select(FieldId field, int start, int length)
{
    // A drag to the left gives a negative length; the selection is the same characters.
    FieldState& state = m_fields[static_cast<std::size_t>(field)];
    const long long end = static_cast<long long>(start) + length;
    const long long low = std::clamp<long long>(std::min<long long>(start, end), 0, Length(state));
    const long long high = std::clamp<long long>(std::max<long long>(start, end), 0, Length(state));
    state.selStart = static_cast<int>(low);
    state.selLength = static_cast<int>(high - low);
}

} // namespace tavrelo
