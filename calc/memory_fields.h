#pragma once
// Five fields held as plain strings with a caret and a selection: the window without a window.
#include "calc/fields.h"

#include <array>
#include <string>

namespace tavrelo {

struct FieldState {
    std::string text;
    int selStart = 0; // caret when selLength is 0
    int selLength = 0;
};

class InMemoryFields : public Fields {
public:
    // The texts the window's fields hold when it is created, before the start values.
    InMemoryFields();

    std::string GetFieldText(FieldId field) const override;
    void SetFieldText(FieldId field, std::string_view text) override;
    int GetFieldCaret(FieldId field) const override;
    void SetFieldCaret(FieldId field, int index) override;
    void SelectFieldChars(FieldId field, int count) override;

    // The user's own edits, which run no reaction.
    void Type(FieldId field, std::string_view text); // whole text replaced, caret at its end
    void Select(FieldId field, int start, int length); // as with the mouse

    const FieldState& State(FieldId field) const;

private:
    std::array<FieldState, 5> m_fields;
};

} // namespace tavrelo
