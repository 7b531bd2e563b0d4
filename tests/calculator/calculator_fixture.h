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
#include <vector>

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
        ::DrawGehrung(image, GehrungsWinkelWert);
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

    void Release(FieldId field) { calc.KeyUp(field); }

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
