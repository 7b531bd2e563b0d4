#pragma once
// A calculator on five in-memory fields, with the sketch drawn on a recording image so that a test
// sees whether, and at which angle, a reaction redrew it.
#include "calc/calculator.h"
#include "calc/locale_separator.h"
#include "calc/memory_fields.h"
#include "sketch/recording.h"
#include "sketch/sketch.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tavrelo {

class RecordingCalculator : public MiterCalculator {
public:
    explicit RecordingCalculator(Fields& fields)
        : MiterCalculator(fields)
    {
    }

    // The miter angle at every DrawGehrung, oldest first.
    std::vector<double> drawnAngles;
    RecordingSketchImage image { 640, 320 };

protected:
    void DrawGehrung() override
    {
        drawnAngles.push_back(GehrungsWinkelWert);
        tavrelo::DrawGehrung(image, GehrungsWinkelWert);
    }
};

// What the five fields show, in the window's order.
struct Shown {
    std::string eckenanzahl;
    std::string eckWinkel;
    std::string gehrungsWinkel;
    std::string laengendifferenz;
    std::string friesbreite;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Shown& s)
    {
        return os << "{Eckenanzahl \"" << s.eckenanzahl << "\", EckWinkel \"" << s.eckWinkel
                  << "\", GehrungsWinkel \"" << s.gehrungsWinkel << "\", Laengendifferenz \""
                  << s.laengendifferenz << "\", Friesbreite \"" << s.friesbreite << "\"}";
    }
};

class CalculatorTest : public testing::Test {
protected:
    void SetUp() override { SetLocaleDecimalSeparator(','); }
    void TearDown() override { SetLocaleDecimalSeparator('.'); }

    // The window as it stands after start-up under the given separator; nothing drawn yet.
    void Start(char separator = ',')
    {
        SetLocaleDecimalSeparator(separator);
        calc.FormCreate();
        calc.drawnAngles.clear();
    }

    // The user puts text into a field (caret at its end) and releases a key there.
    void TypeAndRelease(FieldId field, std::string_view text)
    {
        fields.Type(field, text);
        Release(field);
    }

    void Release(FieldId field) { calc.React(field); }

    // Keys pressed and released one at a time, as in the window's field: a character replaces the
    // selection or goes in at the caret; '\b' (Backspace) removes the selection, or else the
    // character before the caret. Single-byte characters only.
    void TypeKeys(FieldId field, std::string_view keys)
    {
        for (const char key : keys) {
            const FieldState& state = fields.State(field);
            std::string text = state.text;
            auto caret = static_cast<std::size_t>(state.selStart);
            if (state.selLength > 0)
                text.erase(caret, static_cast<std::size_t>(state.selLength));
            else if (key == '\b' && caret > 0)
                text.erase(--caret, 1);
            if (key != '\b')
                text.insert(caret++, 1, key);
            fields.Type(field, text);
            fields.Select(field, static_cast<int>(caret), 0);
            Release(field);
        }
    }

    Shown Texts() const
    {
        return { fields.GetFieldText(FieldId::Eckenanzahl), fields.GetFieldText(FieldId::EckWinkel),
            fields.GetFieldText(FieldId::GehrungsWinkel), fields.GetFieldText(FieldId::Laengendifferenz),
            fields.GetFieldText(FieldId::Friesbreite) };
    }

    // Caret (selection start) and selection length of a field.
    std::pair<int, int> Selection(FieldId field) const
    {
        const FieldState& state = fields.State(field);
        return { state.selStart, state.selLength };
    }

    InMemoryFields fields;
    RecordingCalculator calc { fields };
};

} // namespace tavrelo
