// The calculator redrawing the sketch on the window's bitmap: a reaction that cannot show a length
// difference leaves the picture exactly as it was.
#include "calc/calculator.h"
#include "calc/errors.h"
#include "calc/locale_separator.h"
#include "calc/memory_fields.h"
#include "common/row_name.h"
#include "pixels.h"
#include "sketch/qimage_image.h"
#include "sketch/sketch.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSize>

#include <string>
#include <string_view>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

// Checks the bitmap a calculator leaves behind after its reactions. The fixture joins in-memory
// fields to a calculator whose drawing goes to a bitmap of its own. Tests type text into a field,
// run that field's reaction, then compare the bitmap with one drawn afresh at a known miter or
// with a copy taken earlier. FormCreate has to come first, since it makes the first drawing.
constexpr QSize kLaidOut(640, 320);

class SketchingCalculator : public MiterCalculator {
public:
    using MiterCalculator::MiterCalculator;

    BitmapSketchImage image { kLaidOut };

protected:
    // The namespace qualifier is needed: a bare DrawGehrung would find this member, which takes no
    // arguments, and hide the free function.
    void DrawGehrung() override { tavrelo::DrawGehrung(image, GehrungsWinkelWert); }
};

enum class Outcome { Returns, ThrowsConvertError };

struct KeptCase {
    const char* name;
    std::string_view friezeFirst; // typed beforehand with no key release of its own; "" leaves it
    FieldId field; // typed, then the key is released there
    std::string_view text;
    Outcome outcome;
};

// 1e6000 exceeds even the 80-bit extended range, which ends near 1.2e4932. A corner angle of 200
// halves to a miter of 100, again past 90.
const KeptCase kKeptCases[] = {
    { "MiterAboveNinety", "", FieldId::GehrungsWinkel, "100", Outcome::Returns },
    { "MiterJustAboveNinety", "", FieldId::GehrungsWinkel, "90.0001", Outcome::Returns },
    { "MiterZero", "", FieldId::GehrungsWinkel, "0", Outcome::Returns },
    { "MiterNegative", "", FieldId::GehrungsWinkel, "-30", Outcome::Returns },
    { "MiterInfinite", "", FieldId::GehrungsWinkel, "1e6000", Outcome::Returns },
    { "CornerAngleOverAStraightLine", "", FieldId::EckWinkel, "200", Outcome::Returns },
    { "CornerAngleZero", "", FieldId::EckWinkel, "0", Outcome::Returns },
    { "FriezeNotANumber", "", FieldId::Friesbreite, "abc", Outcome::ThrowsConvertError },
    { "FriezeWithAPointUnderAComma", "", FieldId::Friesbreite, "40.5", Outcome::ThrowsConvertError },
    { "NewMiterButFriezeNotANumber", "x", FieldId::GehrungsWinkel, "60", Outcome::ThrowsConvertError },
    { "NewCornerCountButFriezeNotANumber", "x", FieldId::Eckenanzahl, "6", Outcome::ThrowsConvertError },
    { "NewCornerAngleButFriezeBlank", " ", FieldId::EckWinkel, "120", Outcome::ThrowsConvertError },
};

class CalculatorSketch : public testing::Test {
protected:
    // The separator outlives a single test, so TearDown puts the point back.
    void SetUp() override { SetLocaleDecimalSeparator(','); }
    void TearDown() override { SetLocaleDecimalSeparator('.'); }

    InMemoryFields fields;
    // Declared after fields because members are built in order and this one takes fields in its
    // constructor.
    SketchingCalculator calc { fields };
};

TEST_F(CalculatorSketch, StartValuesDrawTheSquaresJointOnANewBitmap)
{
    EXPECT_TRUE(calc.image.Image().isNull());
    calc.FormCreate();
    EXPECT_EQ(calc.image.Image(), DrawnOnce(kLaidOut, 45.0));
}

TEST_F(CalculatorSketch, AcceptedMiterRedraws)
{
    calc.FormCreate();
    fields.Type(FieldId::GehrungsWinkel, "60");
    calc.EditGehrungsWinkelKeyUp();
    EXPECT_EQ(calc.image.Image(), DrawnOnce(kLaidOut, 60.0));
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base.
class KeptSketch : public CalculatorSketch, public testing::WithParamInterface<KeptCase> { };

TEST_P(KeptSketch, ImageStaysExactlyAsItWas)
{
    const KeptCase& c = GetParam();
    calc.FormCreate();
    // Start from a sketch other than the start values', so that a redraw at 45 would show too.
    fields.Type(FieldId::Eckenanzahl, "6");
    calc.EditEckenanzahlKeyUp();
    // A deep copy owns its pixels, so later drawing cannot alter it.
    const QImage before = calc.image.Image().copy();
    // Six corners of 120 degrees each give a miter of 60.
    ASSERT_EQ(before, DrawnOnce(kLaidOut, 60.0));

    if (!c.friezeFirst.empty())
        fields.Type(FieldId::Friesbreite, c.friezeFirst);
    fields.Type(c.field, c.text);
    // EXPECT_THROW catches the exception, so the bitmap is compared after a failed reaction too.
    if (c.outcome == Outcome::ThrowsConvertError)
        EXPECT_THROW(calc.React(c.field), EConvertError);
    else
        EXPECT_NO_THROW(calc.React(c.field));

    EXPECT_EQ(calc.image.Image(), before);
}

INSTANTIATE_TEST_SUITE_P(CalculatorSketch, KeptSketch, testing::ValuesIn(kKeptCases), RowName());

}
