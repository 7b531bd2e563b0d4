#include "calc/calculator.h"

#include "calc/degrees.h"
#include "calc/errors.h"
#include "calc/format.h"
#include "calc/locale_separator.h"
#include "calc/parse.h"

#include <cmath>
#include <string>
#include <string_view>

namespace tavrelo {

// Every intermediate value is an x87 extended long double; a value becomes a double only where it
// is stored into the miter angle or where an angle is read from its field, exactly once.
namespace {
// Rounds an extended value to double. A finite value beyond the double range (the text 1e400 in
// an angle field, say) is an overflow; one that still rounds to the largest double is not, and an
// infinity typed as such (1e6000) stays infinite without a fault.
double RoundToDouble(long double value)
{
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded) && std::isfinite(value))
        throw EOverflow();
    return rounded;
}

// Angles may be typed with a comma; the angle parser reads only a point. Only the first comma of
// the field becomes a point, and an unchanged text is not written (caret and selection stay).
void Normalise(Fields& fields, FieldId field)
{
    fields.SetFieldText(field, ReplaceFirst(fields.GetFieldText(field), ",", "."));
}

// A corner count still being typed: after any leading blanks, nothing or digits only, worth less
// than 3 ("", "1", "01", " 2"). More digits can still make it a polygon (1, then 2, gives 12), so
// it is not replaced. The digits are judged as written, so any number of leading zeros is fine.
bool IsUnfinishedCornerCount(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return true;
    const std::string_view digits = text.substr(first);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const std::size_t significant = digits.find_first_not_of('0');
    if (significant == std::string_view::npos)
        return true; // zeros only
    return digits.size() - significant == 1 && digits[significant] < '3';
}
}

void MiterCalculator::FormCreate()
{
    m_fields.SetFieldText(FieldId::GehrungsWinkel, "45.00");
    // The frieze width is read with the user's separator, so its start text must carry it: with a
    // fixed comma every user of a point locale would start with an error and no length difference.
    m_fields.SetFieldText(FieldId::Friesbreite, std::string("40") + LocaleDecimalSeparator() + "0");
    m_fields.SetFieldText(FieldId::Eckenanzahl, "4");
    m_fields.SetFieldText(FieldId::EckWinkel, "90,0");
    ReadGehrungsWinkel();
    UpdateLaengendifferenz();
}

void MiterCalculator::ReadGehrungsWinkel()
{
    // A comma left over (the second one of a pasted text) becomes a point; the caret is not
    // put back, so a changed text leaves it at 0.
    Normalise(m_fields, FieldId::GehrungsWinkel);
    // The value is stored before the error position is looked at: a rejected text whose
    // leading digits overflow a double still ends in EOverflow, and leaves both angles as they were.
    const StrictRealResult parsed = ParseStrictReal(m_fields.GetFieldText(FieldId::GehrungsWinkel));
    GehrungsWinkelWert = RoundToDouble(parsed.value);
    // A text that is not a number falls back to the angle last read from this field.
    if (parsed.errorPosition != 0)
        GehrungsWinkelWert = GehrungsWinkelGueltig;
    // The angle now in use is the one a later invalid text falls back to.
    GehrungsWinkelGueltig = GehrungsWinkelWert;
}

std::string FormatGehrungsWinkel(long double m)
{
    return FormatFixed(m, 5, 2);
}

void MiterCalculator::UpdateLaengendifferenz()
{
    // Only a miter angle in (0, 90] has a length difference; 0, negative, steeper or infinite
    // angles show "---" and leave the sketch as it was.
    if (!(GehrungsWinkelWert > 0.0 && GehrungsWinkelWert <= 90.0)) {
        m_fields.SetFieldText(FieldId::Laengendifferenz, "---");
        return;
    }
    // The tangent of the miter angle, in double.
    const double tangent = TanDeg(GehrungsWinkelWert);
    // The frieze width, read with the user's separator. A text that is not a number throws
    // EConvertError, and the result field keeps its text.
    const long double friezeWidth = ParseLocaleReal(m_fields.GetFieldText(FieldId::Friesbreite));
    // The tangent of a miter angle below about 1.4e-322 degrees rounds to 0 in double.
    if (tangent == 0.0) {
        if (friezeWidth == 0.0L)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    const long double difference = friezeWidth / static_cast<long double>(tangent);
    if (std::isinf(difference))
        throw EOverflow();
    // The extended quotient itself is formatted, not its double.
    m_fields.SetFieldText(FieldId::Laengendifferenz, FormatFixed(difference, 6, 1));
    // The sketch follows the new length difference.
    DrawGehrung();
}

void MiterCalculator::EditGehrungsWinkelKeyUp()
{
    // The first comma becomes a point, and the caret goes back where it was even when nothing
    // changed, so any selection collapses to its start whenever the reaction runs.
    const int caret = m_fields.GetFieldCaret(FieldId::GehrungsWinkel);
    Normalise(m_fields, FieldId::GehrungsWinkel);
    m_fields.SetFieldCaret(FieldId::GehrungsWinkel, caret);
    // The text is read as the new miter angle.
    ReadGehrungsWinkel();
    // A miter angle typed by hand need not belong to a whole number of corners.
    m_fields.SetFieldText(FieldId::Eckenanzahl, "-");
    // The corner angle is twice the miter angle; doubling is exact in extended.
    m_fields.SetFieldText(FieldId::EckWinkel, FormatFixed(GehrungsWinkelWert * 2.0L, 5, 1));
    // Length difference and sketch follow.
    UpdateLaengendifferenz();
}

void MiterCalculator::EditEckWinkelKeyUp()
{
    // A corner angle typed by hand need not belong to a whole number of corners.
    m_fields.SetFieldText(FieldId::Eckenanzahl, "-");
    // The first comma becomes a point; the caret goes back where it was.
    const int caret = m_fields.GetFieldCaret(FieldId::EckWinkel);
    Normalise(m_fields, FieldId::EckWinkel);
    m_fields.SetFieldCaret(FieldId::EckWinkel, caret);
    // Rounded to double at once, so an overflowing text faults even when it is rejected.
    const StrictRealResult parsed = ParseStrictReal(m_fields.GetFieldText(FieldId::EckWinkel));
    const double cornerAngle = RoundToDouble(parsed.value);
    // A corner angle that is not a number changes nothing else.
    if (parsed.errorPosition != 0)
        return;
    // The miter angle is half the corner angle: stored as a double, but written from the
    // extended half (they differ only for corner angles among the smallest subnormal doubles).
    const long double half = cornerAngle / 2.0L;
    GehrungsWinkelWert = static_cast<double>(half);
    m_fields.SetFieldText(FieldId::GehrungsWinkel, FormatWidth(half, 6, 2));
    // Length difference and sketch follow.
    UpdateLaengendifferenz();
}

void MiterCalculator::EditEckenanzahlKeyUp()
{
    // A count on its way to two or more digits ("1" before the "2" of 12, or a field emptied to
    // type anew) changes nothing yet: text, caret, both angles and the sketch stay as they are.
    const std::string text = m_fields.GetFieldText(FieldId::Eckenanzahl);
    if (IsUnfinishedCornerCount(text))
        return;
    // Any other text that is not a whole number of at least 3 becomes the square again, with
    // the "4" selected so that the next digit typed replaces it.
    const StrictIntegerResult parsed = ParseStrictInteger(text);
    std::int32_t corners = parsed.value;
    if (parsed.errorPosition != 0 || corners < 3) {
        m_fields.SetFieldText(FieldId::Eckenanzahl, "4");
        corners = 4;
        m_fields.SetFieldCaret(FieldId::Eckenanzahl, 0);
        m_fields.SelectFieldChars(
            FieldId::Eckenanzahl, CharacterCount(m_fields.GetFieldText(FieldId::Eckenanzahl)));
    }
    // The corner angle of a regular n-gon is 180 - 360/n; the miter angle is half of it.
    const double step = static_cast<double>(360.0L / corners);
    GehrungsWinkelWert = static_cast<double>((180.0L - step) / 2.0L);
    // Both angles carry the user's separator here; the miter field's comma becomes a point
    // the next time its own reaction runs.
    m_fields.SetFieldText(FieldId::GehrungsWinkel, FormatGehrungsWinkel(GehrungsWinkelWert));
    m_fields.SetFieldText(FieldId::EckWinkel, FormatFixed(GehrungsWinkelWert * 2.0L, 5, 1));
    // Length difference and sketch follow.
    UpdateLaengendifferenz();
}

void MiterCalculator::EditFriesbreiteKeyUp()
{
    // An emptied frieze field reads as 0. The "0" is selected, as the corner count's "4" is, so
    // that typing 5 next gives 5, not 50. A text of blanks is not empty and stays.
    if (m_fields.GetFieldText(FieldId::Friesbreite).empty()) {
        m_fields.SetFieldText(FieldId::Friesbreite, "0");
        m_fields.SetFieldCaret(FieldId::Friesbreite, 0);
        m_fields.SelectFieldChars(FieldId::Friesbreite, 1);
    }
    // The length difference follows the new width.
    UpdateLaengendifferenz();
}

void MiterCalculator::React(FieldId field)
{
    switch (field) {
    case FieldId::Eckenanzahl:
        EditEckenanzahlKeyUp();
        return;
    case FieldId::EckWinkel:
        EditEckWinkelKeyUp();
        return;
    case FieldId::GehrungsWinkel:
        EditGehrungsWinkelKeyUp();
        return;
    case FieldId::Friesbreite:
        EditFriesbreiteKeyUp();
        return;
    case FieldId::Laengendifferenz:
        return; // read-only: nothing is typed there
    }
}

} // namespace tavrelo
