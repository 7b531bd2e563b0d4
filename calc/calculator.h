#pragma once
// The logic of the main window without the window: the current miter angle, the start values,
// and the reaction of each of the four input fields, which answers a change of its text, however
// it came (a key's release, a paste, an assistive tool, a key whose release went elsewhere). It
// sees the window only through Fields; the window core (core/window_core.h) runs it and overrides
// DrawGehrung.
#include "calc/fields.h"

#include <string>

namespace tavrelo {

// A computed miter angle as the window writes it: two decimals, the user's decimal separator.
std::string FormatGehrungsWinkel(long double m);

class MiterCalculator {
public:
    explicit MiterCalculator(Fields& fields)
        : m_fields(fields)
    {
    }
    virtual ~MiterCalculator() = default;
    MiterCalculator(const MiterCalculator&) = delete;
    MiterCalculator& operator=(const MiterCalculator&) = delete;

    void FormCreate();
    void EditGehrungsWinkelKeyUp();
    void EditEckWinkelKeyUp();
    void EditEckenanzahlKeyUp();
    void EditFriesbreiteKeyUp();
    // The reaction of the given field; the result field Laengendifferenz has none.
    void React(FieldId field);
    void ReadGehrungsWinkel();
    void UpdateLaengendifferenz();

    // The current miter angle in degrees, and the last value ReadGehrungsWinkel stored (the
    // fallback for a miter text that is not a number).
    double GehrungsWinkelWert = 0.0;
    double GehrungsWinkelGueltig = 0.0;

protected:
    // Redraws the sketch of the joint for GehrungsWinkelWert. Without a sketch, nothing.
    virtual void DrawGehrung() { }

    Fields& m_fields;
};

} // namespace tavrelo
