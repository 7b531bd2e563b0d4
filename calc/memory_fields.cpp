#include "calc/memory_fields.h"

#include <algorithm>

namespace {
int Length(const FieldState& state)
{
    return static_cast<int>(state.text.size());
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
        return;   // an unchanged text keeps caret and selection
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
    FieldState& state = m_fields[static_cast<std::size_t>(field)];
    state.selStart = std::clamp(start, 0, Length(state));
    state.selLength = std::clamp(length, 0, Length(state) - state.selStart);
}
