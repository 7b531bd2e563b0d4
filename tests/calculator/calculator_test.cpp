// The calculator driven through five in-memory fields: start values, the four reactions, what they
// write, where they put the caret, and when they redraw the sketch.
#include "calculator_fixture.h"

#include "calc/errors.h"
#include "common/bits.h"
#include "common/exception_message.h"
#include "common/row_name.h"

#include <gmock/gmock.h>

#include <limits>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StrEq;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ---- start values -----------------------------------------------------------------------------

TEST_F(CalculatorTest, BothAnglesAreZeroBeforeTheStartValues)
{
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(0.0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(0.0));
}

TEST_F(CalculatorTest, FormCreateUnderACommaShowsTheSquare)
{
    SetLocaleDecimalSeparator(',');
    calc.FormCreate();
    EXPECT_EQ(Texts(), (Shown { "4", "90,0", "45.00", "40,0", "40,0" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(45.0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0));
    EXPECT_THAT(calc.drawnAngles, ElementsAre(45.0));
    for (FieldId field : kAllFields) {
        SCOPED_TRACE(FieldName(field));
        EXPECT_EQ(Selection(field), std::make_pair(0, 0)); // every start text is a change
    }
}

TEST_F(CalculatorTest, FormCreateUnderAPointWritesTheFriezeWidthWithAPoint)
{
    // The frieze text is read with the user's separator, so it is also written with it: under a
    // point locale the start values compute a length difference and draw, without an error.
    SetLocaleDecimalSeparator('.');
    EXPECT_NO_THROW(calc.FormCreate());
    EXPECT_EQ(Texts(), (Shown { "4", "90,0", "45.00", "40.0", "40.0" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(45.0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0));
    EXPECT_THAT(calc.drawnAngles, ElementsAre(45.0));
}

// ---- corner count -----------------------------------------------------------------------------

struct CornerCase {
    const char* name;
    const char* text;
    double miterAngle;
    Shown shown;
};

// The worked table: frieze width 40,0 under a comma.
const CornerCase kWorkedCorners[] = {
    { "Triangle", "3", 30.0, { "3", "60,0", "30,00", "69,3", "40,0" } },
    { "Square", "4", 45.0, { "4", "90,0", "45,00", "40,0", "40,0" } },
    { "Pentagon", "5", 54.0, { "5", "108,0", "54,00", "29,1", "40,0" } },
    { "Hexagon", "6", 60.0, { "6", "120,0", "60,00", "23,1", "40,0" } },
    { "Octagon", "8", 67.5, { "8", "135,0", "67,50", "16,6", "40,0" } },
    { "Dodecagon", "12", 75.0, { "12", "150,0", "75,00", "10,7", "40,0" } },
    { "HexadecimalSix", "$6", 60.0, { "$6", "120,0", "60,00", "23,1", "40,0" } },
    { "LeadingBlank", " 6", 60.0, { " 6", "120,0", "60,00", "23,1", "40,0" } },
};

class WorkedCornerTest : public CalculatorTest, public testing::WithParamInterface<CornerCase> { };

TEST_P(WorkedCornerTest, CornerCountSetsBothAnglesAndTheLengthDifference)
{
    const CornerCase& c = GetParam();
    Start();
    TypeAndRelease(FieldId::Eckenanzahl, c.text);
    EXPECT_EQ(Texts(), c.shown);
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(c.miterAngle));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0)); // not the fallback yet
    EXPECT_THAT(calc.drawnAngles, ElementsAre(c.miterAngle));
    // A valid count is left as typed, caret and all; the rewritten angles have theirs at 0.
    EXPECT_EQ(Selection(FieldId::Eckenanzahl).first, static_cast<int>(std::string_view(c.text).size()));
    EXPECT_EQ(Selection(FieldId::EckWinkel), std::make_pair(0, 0));
    EXPECT_EQ(Selection(FieldId::GehrungsWinkel), std::make_pair(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Table, WorkedCornerTest, testing::ValuesIn(kWorkedCorners), RowName());

TEST_F(CalculatorTest, CornerCountUnderAPointWritesPoints)
{
    Start('.');
    TypeAndRelease(FieldId::Eckenanzahl, "6");
    EXPECT_EQ(Texts(), (Shown { "6", "120.0", "60.00", "23.1", "40.0" }));
}

TEST_F(CalculatorTest, VeryLargeCornerCountsComeCloseToNinetyDegrees)
{
    Start();
    TypeAndRelease(FieldId::Eckenanzahl, "1000000");
    EXPECT_EQ(Texts(), (Shown { "1000000", "180,0", "90,00", "0,0", "40,0" }));
    EXPECT_LT(calc.GehrungsWinkelWert, 90.0);
    EXPECT_GT(calc.GehrungsWinkelWert, 89.9998);

    TypeAndRelease(FieldId::Eckenanzahl, "2147483647");
    EXPECT_EQ(Texts(), (Shown { "2147483647", "180,0", "90,00", "0,0", "40,0" }));
    EXPECT_LT(calc.GehrungsWinkelWert, 90.0);
    EXPECT_EQ(calc.drawnAngles.size(), 2u);
}

TEST_F(CalculatorTest, MiterAngleFromCornerCountRoundsAtTheStatedSteps)
{
    // 360 / n rounded to double, 180 minus it in extended, halved and rounded to double. Worked
    // out with exact rational arithmetic. Keeping 360 / n in extended gives the neighbour one unit
    // up for 7, 38 and 86; doing everything in double gives the neighbour one unit down for 7948.
    const std::pair<const char*, double> rows[] = {
        { "7", 0x1.0124924924924p+6 }, // 64.28571428571428
        { "38", 0x1.550d79435e50ep+6 },
        { "86", 0x1.5fa0be82fa0bep+6 },
        { "6614", 0x1.67e421c05e21ep+6 },
        { "7948", 0x1.67e8cf2bad076p+6 },
    };
    Start();
    for (const auto& [count, angle] : rows) {
        SCOPED_TRACE(count);
        TypeAndRelease(FieldId::Eckenanzahl, count);
        EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(angle)) << HexOf(calc.GehrungsWinkelWert);
    }
}

struct RejectedCornerCase {
    const char* name;
    const char* text;
};

// Texts that no further digit typed at the end can turn into a polygon, and whole numbers below 3
// written with more than plain digits.
const RejectedCornerCase kRejectedCorners[] = {
    { "LoneMinus", "-" },
    { "MinusFive", "-5" },
    { "MinusZero", "-0" },
    { "PlusOne", "+1" },
    { "NotWhole", "3.5" },
    { "DigitThenLetter", "3a" },
    { "Letter", "x" },
    { "Letters", "abc" },
    { "TrailingBlank", "7 " },
    { "SmallDigitThenBlank", "1 " },
    { "BlankBetweenDigits", "1 2" },
    { "HexOne", "$1" },
    { "HexTwoWithZeroX", "0x2" },
    { "AboveInt32", "2147483648" },
    { "HexMinusOne", "$FFFFFFFF" },
    { "Umlaut", "ä" },
};

class RejectedCornerTest : public CalculatorTest, public testing::WithParamInterface<RejectedCornerCase> { };

TEST_P(RejectedCornerTest, FallsBackToTheSquareWithTheFourSelected)
{
    Start();
    TypeAndRelease(FieldId::Eckenanzahl, "6"); // so that the square is visibly restored
    calc.drawnAngles.clear();
    TypeAndRelease(FieldId::Eckenanzahl, GetParam().text);
    EXPECT_EQ(Texts(), (Shown { "4", "90,0", "45,00", "40,0", "40,0" }));
    EXPECT_EQ(Selection(FieldId::Eckenanzahl), std::make_pair(0, 1));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(45.0));
    EXPECT_THAT(calc.drawnAngles, ElementsAre(45.0));
}

INSTANTIATE_TEST_SUITE_P(Table, RejectedCornerTest, testing::ValuesIn(kRejectedCorners), RowName());

// A count on its way to more digits: nothing, blanks, or plain digits worth less than 3.
struct UnfinishedCornerCase {
    const char* name;
    const char* text;
    int selStart;
    int selLength;
};

const UnfinishedCornerCase kUnfinishedCorners[] = {
    { "Empty", "", 0, 0 },
    { "Zero", "0", 1, 0 },
    { "One", "1", 0, 1 },
    { "Two", "2", 0, 0 },
    { "TwoZeros", "00", 1, 1 },
    { "ZeroOne", "01", 2, 0 },
    { "BlankOne", " 1", 1, 1 },
    { "BlanksOnly", "   ", 2, 0 },
    { "TwoAfterMoreZerosThanAnInt32Has", "0000000000000000000002", 3, 4 },
};

class UnfinishedCornerTest : public CalculatorTest,
                             public testing::WithParamInterface<UnfinishedCornerCase> { };

TEST_P(UnfinishedCornerTest, LeavesEveryFieldAndBothAnglesAlone)
{
    const UnfinishedCornerCase& c = GetParam();
    Start();
    TypeAndRelease(FieldId::Eckenanzahl, "6"); // miter 60, fallback still 45: both must stay
    calc.drawnAngles.clear();
    std::vector<std::pair<int, int>> selections;
    for (FieldId field : kAllFields)
        selections.push_back(Selection(field));
    fields.Type(FieldId::Eckenanzahl, c.text);
    fields.Select(FieldId::Eckenanzahl, c.selStart, c.selLength);
    selections[static_cast<std::size_t>(FieldId::Eckenanzahl)] = { c.selStart, c.selLength };

    Release(FieldId::Eckenanzahl);

    EXPECT_EQ(Texts(), (Shown { c.text, "120,0", "60,00", "23,1", "40,0" }));
    for (FieldId field : kAllFields) {
        SCOPED_TRACE(FieldName(field));
        EXPECT_EQ(Selection(field), selections[static_cast<std::size_t>(field)]);
    }
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(60.0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0));
    EXPECT_THAT(calc.drawnAngles, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, UnfinishedCornerTest, testing::ValuesIn(kUnfinishedCorners), RowName());

// Corner counts typed key by key into the field as focus by keyboard leaves it, the "4" selected.
struct KeyByKeyCornerCase {
    const char* name;
    char separator;
    const char* keys; // '\b' is Backspace
    Shown shown;
    double miterAngle;
    std::vector<double> drawn; // one sketch per count that is a polygon, none for the digits before
};

const KeyByKeyCornerCase kKeyByKeyCorners[] = {
    { "OneTwo", ',', "12", { "12", "150,0", "75,00", "10,7", "40,0" }, 75.0, { 75.0 } },
    { "OneTwoUnderAPoint", '.', "12", { "12", "150.0", "75.00", "10.7", "40.0" }, 75.0, { 75.0 } },
    { "TwoFour", ',', "24", { "24", "165,0", "82,50", "5,3", "40,0" }, 82.5, { 82.5 } },
    { "TwoZero", ',', "20", { "20", "162,0", "81,00", "6,3", "40,0" }, 81.0, { 81.0 } },
    { "LeadingZeros", ',', "007", { "007", "128,6", "64,29", "19,3", "40,0" }, 0x1.0124924924924p+6,
        { 0x1.0124924924924p+6 } },
    { "BackspaceToEmptyThenEight", ',', "12\b\b8", { "8", "135,0", "67,50", "16,6", "40,0" }, 67.5,
        { 75.0, 67.5 } },
    { "BackspaceOverTheSelectedFour", ',', "\b1\b6", { "6", "120,0", "60,00", "23,1", "40,0" }, 60.0,
        { 60.0 } },
};

class KeyByKeyCornerTest : public CalculatorTest, public testing::WithParamInterface<KeyByKeyCornerCase> { };

TEST_P(KeyByKeyCornerTest, DigitsBelowThreeWaitForTheNextOne)
{
    const KeyByKeyCornerCase& c = GetParam();
    Start(c.separator);
    fields.Select(FieldId::Eckenanzahl, 0, 1);
    TypeKeys(FieldId::Eckenanzahl, c.keys);
    EXPECT_EQ(Texts(), c.shown);
    EXPECT_EQ(
        Selection(FieldId::Eckenanzahl), std::make_pair(static_cast<int>(c.shown.eckenanzahl.size()), 0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(c.miterAngle));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0));
    std::vector<std::uint64_t> drawn, expectedDrawn;
    for (double angle : calc.drawnAngles)
        drawn.push_back(BitsOf(angle));
    for (double angle : c.drawn)
        expectedDrawn.push_back(BitsOf(angle));
    EXPECT_EQ(drawn, expectedDrawn);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyByKeyCornerTest, testing::ValuesIn(kKeyByKeyCorners), RowName());

TEST_F(CalculatorTest, ACountTypedKeyByKeyEndsAsTheSameCountTypedAtOnce)
{
    // The counts on the way (10, 100, ...) are polygons of their own; the last one decides.
    Start();
    for (const char* count : { "100", "123", "1000000", "2147483647" }) {
        SCOPED_TRACE(count);
        InMemoryFields wholeFields;
        RecordingCalculator whole { wholeFields };
        whole.FormCreate();
        wholeFields.Type(FieldId::Eckenanzahl, count);
        whole.EditEckenanzahlKeyUp();

        fields.Select(
            FieldId::Eckenanzahl, 0, static_cast<int>(fields.GetFieldText(FieldId::Eckenanzahl).size()));
        TypeKeys(FieldId::Eckenanzahl, count);

        for (FieldId field : kAllFields) {
            SCOPED_TRACE(FieldName(field));
            EXPECT_EQ(fields.GetFieldText(field), wholeFields.GetFieldText(field));
        }
        EXPECT_EQ(fields.GetFieldText(FieldId::Eckenanzahl), count);
        EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(whole.GehrungsWinkelWert));
        ASSERT_FALSE(calc.drawnAngles.empty());
        EXPECT_EQ(BitsOf(calc.drawnAngles.back()), BitsOf(whole.GehrungsWinkelWert));
    }
}

// ---- miter angle ------------------------------------------------------------------------------

TEST_F(CalculatorTest, RejectedMiterTextFallsBackToTheAngleLastReadFromTheMiterField)
{
    // After the start values (45) the corner count gives 60, but only the miter field's own
    // reading makes an angle the fallback: a letter typed there brings back 45, not 60.
    Start();
    TypeAndRelease(FieldId::Eckenanzahl, "6");
    ASSERT_EQ(fields.GetFieldText(FieldId::GehrungsWinkel), "60,00");
    calc.drawnAngles.clear();
    TypeAndRelease(FieldId::GehrungsWinkel, "60,00x");
    EXPECT_EQ(Texts(), (Shown { "-", "90,0", "60.00x", "40,0", "40,0" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(45.0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0));
    EXPECT_EQ(Selection(FieldId::GehrungsWinkel), std::make_pair(6, 0));
    EXPECT_THAT(calc.drawnAngles, ElementsAre(45.0));
}

TEST_F(CalculatorTest, AnyKeyReleasedInTheMiterFieldFirstMakesItsAngleTheFallback)
{
    Start();
    TypeAndRelease(FieldId::Eckenanzahl, "6");
    Release(FieldId::GehrungsWinkel); // an arrow key: "60,00" is read as 60
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(60.0));
    TypeAndRelease(FieldId::GehrungsWinkel, "60.00x");
    EXPECT_EQ(Texts(), (Shown { "-", "120,0", "60.00x", "23,1", "40,0" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(60.0));
}

TEST_F(CalculatorTest, TwoCommasAtOneKeyReleaseAreBothConverted)
{
    // The reaction converts the first comma and puts the caret back; reading the angle converts
    // the second, which leaves the caret at 0. 1.5.0 is no number, so the fallback applies.
    Start();
    TypeAndRelease(FieldId::GehrungsWinkel, "1,5,0");
    EXPECT_EQ(Texts(), (Shown { "-", "90,0", "1.5.0", "40,0", "40,0" }));
    EXPECT_EQ(Selection(FieldId::GehrungsWinkel), std::make_pair(0, 0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(45.0));
}

TEST_F(CalculatorTest, AtMostTwoCommasPerKeyReleaseInTheMiterField)
{
    Start();
    TypeAndRelease(FieldId::GehrungsWinkel, "1,2,3,4");
    EXPECT_EQ(fields.GetFieldText(FieldId::GehrungsWinkel), "1.2.3,4");
    Release(FieldId::GehrungsWinkel);
    EXPECT_EQ(fields.GetFieldText(FieldId::GehrungsWinkel), "1.2.3.4");
}

TEST_F(CalculatorTest, CommaTypedInTheMiterFieldBecomesAPointAndTheCaretStays)
{
    Start();
    TypeAndRelease(FieldId::GehrungsWinkel, "12,5");
    EXPECT_EQ(Texts(), (Shown { "-", "25,0", "12.5", "180,4", "40,0" }));
    EXPECT_EQ(Selection(FieldId::GehrungsWinkel), std::make_pair(4, 0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(12.5));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(12.5));
    EXPECT_THAT(calc.drawnAngles, ElementsAre(12.5));
}

struct OutOfRangeCase {
    const char* name;
    const char* text;
    double miterAngle;
    const char* cornerAngle;
};

const OutOfRangeCase kOutOfRange[] = {
    { "Zero", "0", 0.0, "0,0" },
    { "NegativeZero", "-0", -0.0, "0,0" },
    { "Negative", "-5", -5.0, "-10,0" },
    { "JustAboveNinety", "90.0001", 90.0001, "180,0" },
    { "Straight", "180", 180.0, "360,0" },
    { "PlusInfinity", "1e6000", kInfinity, "INF" },
    { "MinusInfinity", "-1e6000", -kInfinity, "-INF" },
    { "LargestDouble", "1.7976931348623157e308", std::numeric_limits<double>::max(), "3,5954E308" },
};

class OutOfRangeTest : public CalculatorTest, public testing::WithParamInterface<OutOfRangeCase> { };

TEST_P(OutOfRangeTest, ShowsDashesAndKeepsTheSketch)
{
    const OutOfRangeCase& c = GetParam();
    Start();
    TypeAndRelease(FieldId::GehrungsWinkel, c.text);
    EXPECT_EQ(Texts(), (Shown { "-", c.cornerAngle, c.text, "---", "40,0" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(c.miterAngle));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(c.miterAngle));
    EXPECT_THAT(calc.drawnAngles, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, OutOfRangeTest, testing::ValuesIn(kOutOfRange), RowName());

// ---- corner angle -----------------------------------------------------------------------------

TEST_F(CalculatorTest, CommaInTheCornerAngleFieldBecomesAPointAtOnce)
{
    Start();
    TypeAndRelease(FieldId::EckWinkel, "22,5");
    EXPECT_EQ(Texts(), (Shown { "-", "22.5", " 11.25", "201,1", "40,0" }));
    EXPECT_EQ(Selection(FieldId::EckWinkel), std::make_pair(4, 0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(11.25));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0)); // unchanged by this reaction
    EXPECT_THAT(calc.drawnAngles, ElementsAre(11.25));
}

TEST_F(CalculatorTest, CornerAngleWritesTheMiterAngleInThePaddedPointForm)
{
    Start();
    TypeAndRelease(FieldId::EckWinkel, "120");
    EXPECT_EQ(Texts(), (Shown { "-", "120", " 60.00", "23,1", "40,0" }));
    TypeAndRelease(FieldId::EckWinkel, "-0");
    EXPECT_EQ(Texts(), (Shown { "-", "-0", " -0.00", "---", "40,0" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(-0.0));
    TypeAndRelease(FieldId::EckWinkel, "1e6000");
    EXPECT_EQ(Texts(), (Shown { "-", "1e6000", "  +Inf", "---", "40,0" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(kInfinity));
}

struct RejectedCornerAngleCase {
    const char* name;
    const char* typed;
    const char* shown;
};

const RejectedCornerAngleCase kRejectedCornerAngles[] = {
    { "Letter", "9x", "9x" },
    { "Empty", "", "" },
    { "SecondComma", "1,2,3", "1.2,3" },
    { "TrailingBlank", "120 ", "120 " },
    { "Dollar", "$10", "$10" },
    { "NonAscii", "12€", "12€" },
};

class RejectedCornerAngleTest : public CalculatorTest,
                                public testing::WithParamInterface<RejectedCornerAngleCase> { };

TEST_P(RejectedCornerAngleTest, OnlyTheCornerCountChanges)
{
    const RejectedCornerAngleCase& c = GetParam();
    Start();
    TypeAndRelease(FieldId::Eckenanzahl, "6");
    calc.drawnAngles.clear();
    TypeAndRelease(FieldId::EckWinkel, c.typed);
    EXPECT_EQ(Texts(), (Shown { "-", c.shown, "60,00", "23,1", "40,0" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(60.0)); // not the fallback 45
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0));
    EXPECT_THAT(calc.drawnAngles, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, RejectedCornerAngleTest, testing::ValuesIn(kRejectedCornerAngles), RowName());

// ---- frieze width -----------------------------------------------------------------------------

TEST_F(CalculatorTest, EmptyFriezeFieldBecomesASelectedZero)
{
    // The "0" is selected so that the next digit typed replaces it: typing 5 gives 5, not 50.
    Start();
    TypeAndRelease(FieldId::Friesbreite, "");
    EXPECT_EQ(Texts(), (Shown { "4", "90,0", "45.00", "0,0", "0" }));
    EXPECT_EQ(Selection(FieldId::Friesbreite), std::make_pair(0, 1));
    EXPECT_THAT(calc.drawnAngles, ElementsAre(45.0));
}

TEST_F(CalculatorTest, FriezeReactionLeavesItsOwnSelectionAlone)
{
    Start();
    TypeAndRelease(FieldId::Friesbreite, "12,5");
    fields.Select(FieldId::Friesbreite, 1, 2);
    Release(FieldId::Friesbreite);
    EXPECT_EQ(Texts(), (Shown { "4", "90,0", "45.00", "12,5", "12,5" }));
    EXPECT_EQ(Selection(FieldId::Friesbreite), std::make_pair(1, 2));
}

struct RejectedFriezeCase {
    const char* name;
    char separator;
    std::string text;
};

const RejectedFriezeCase kRejectedFriezes[] = {
    { "Letters", ',', "abc" },
    { "PointUnderComma", ',', "40.0" },
    { "CommaUnderPoint", '.', "40,0" },
    { "BlanksOnly", ',', "  " },
    { "NonAscii", ',', "40ä" },
    // A pasted zero byte is quoted like any other character, and what follows it too.
    { "ZeroByteFirst", ',', { '\0', '4', '0' } },
    { "ZeroByteInside", ',', { '4', '\0', '0' } },
    { "ZeroByteLast", ',', { '4', '0', '\0' } },
};

class RejectedFriezeTest : public CalculatorTest, public testing::WithParamInterface<RejectedFriezeCase> { };

TEST_P(RejectedFriezeTest, ReportsTheTextAndKeepsTheLengthDifference)
{
    const RejectedFriezeCase& c = GetParam();
    Start(c.separator);
    fields.Type(FieldId::Friesbreite, c.text);
    const Shown before = Texts();
    EXPECT_THAT([&] { calc.EditFriesbreiteKeyUp(); },
        ThrowsWithMessage<EConvertError>(
            StrEq(std::string("'") + c.text + "' ist kein gültiger Gleitkommawert")));
    EXPECT_EQ(Texts(), before); // blanks are not empty: no "0" either
    EXPECT_THAT(calc.drawnAngles, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, RejectedFriezeTest, testing::ValuesIn(kRejectedFriezes), RowName());

TEST_F(CalculatorTest, NewSeparatorAppliesFromTheNextReaction)
{
    // Texts already shown stay; the next reading and writing use the new separator.
    Start(',');
    SetLocaleDecimalSeparator('.');
    EXPECT_EQ(Texts(), (Shown { "4", "90,0", "45.00", "40,0", "40,0" }));
    EXPECT_THROW(calc.EditFriesbreiteKeyUp(), EConvertError);
    TypeAndRelease(FieldId::Friesbreite, "40.0");
    EXPECT_EQ(Texts(), (Shown { "4", "90,0", "45.00", "40.0", "40.0" }));
    TypeAndRelease(FieldId::Eckenanzahl, "6");
    EXPECT_EQ(Texts(), (Shown { "6", "120.0", "60.00", "23.1", "40.0" }));
}

// ---- caret, selection and the release of any key ----------------------------------------------

TEST_F(CalculatorTest, SelectionInTheMiterFieldCollapsesToItsStart)
{
    Start();
    fields.Select(FieldId::GehrungsWinkel, 1, 3);
    Release(FieldId::GehrungsWinkel);
    EXPECT_EQ(Texts(), (Shown { "-", "90,0", "45.00", "40,0", "40,0" }));
    EXPECT_EQ(Selection(FieldId::GehrungsWinkel), std::make_pair(1, 0));
}

TEST_F(CalculatorTest, SelectionInTheCornerAngleFieldCollapsesToItsStart)
{
    // "90,0" becomes "90.0", which first puts the caret at 0; the reaction then puts it back.
    Start();
    fields.Select(FieldId::EckWinkel, 1, 2);
    Release(FieldId::EckWinkel);
    EXPECT_EQ(Texts(), (Shown { "-", "90.0", " 45.00", "40,0", "40,0" }));
    EXPECT_EQ(Selection(FieldId::EckWinkel), std::make_pair(1, 0));
}

TEST_F(CalculatorTest, UnchangedTextsKeepTheirCaretAndSelection)
{
    Start();
    Release(FieldId::GehrungsWinkel); // the corner count becomes "-"
    fields.Select(FieldId::Eckenanzahl, 0, 1);
    fields.Select(FieldId::Laengendifferenz, 1, 2);
    Release(FieldId::GehrungsWinkel); // writes "-" and "40,0" again: no change
    EXPECT_EQ(Selection(FieldId::Eckenanzahl), std::make_pair(0, 1));
    EXPECT_EQ(Selection(FieldId::Laengendifferenz), std::make_pair(1, 2));
}

TEST_F(CalculatorTest, TabIntoTheCornerAngleFieldDerivesTheMiterAngleFromTheShownCornerAngle)
{
    // Seven corners show 64,29 and 128,6. The Tab's release in the corner-angle field reads 128.6,
    // so the miter angle becomes 64.3.
    Start();
    TypeAndRelease(FieldId::Eckenanzahl, "7");
    EXPECT_EQ(Texts(), (Shown { "7", "128,6", "64,29", "19,3", "40,0" }));
    fields.Select(FieldId::EckWinkel, 0, 5); // focus by keyboard selects the whole text
    Release(FieldId::EckWinkel);
    EXPECT_EQ(Texts(), (Shown { "-", "128.6", " 64.30", "19,3", "40,0" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(64.3));
    EXPECT_EQ(Selection(FieldId::EckWinkel), std::make_pair(0, 0));
}

TEST_F(CalculatorTest, TabIntoTheCornerCountShowingADashRestoresTheSquare)
{
    Start();
    TypeAndRelease(FieldId::GehrungsWinkel, "30");
    ASSERT_EQ(fields.GetFieldText(FieldId::Eckenanzahl), "-");
    fields.Select(FieldId::Eckenanzahl, 0, 1);
    Release(FieldId::Eckenanzahl);
    EXPECT_EQ(Texts(), (Shown { "4", "90,0", "45,00", "40,0", "40,0" }));
    EXPECT_EQ(Selection(FieldId::Eckenanzahl), std::make_pair(0, 1));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(30.0));
}

TEST_F(CalculatorTest, TabIntoTheMiterFieldMakesItsAngleTheNewFallback)
{
    Start();
    TypeAndRelease(FieldId::Eckenanzahl, "6");
    fields.Select(FieldId::GehrungsWinkel, 0, 5);
    Release(FieldId::GehrungsWinkel);
    EXPECT_EQ(Texts(), (Shown { "-", "120,0", "60.00", "23,1", "40,0" }));
    EXPECT_EQ(Selection(FieldId::GehrungsWinkel), std::make_pair(0, 0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(60.0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(60.0));
}

TEST_F(CalculatorTest, ASecondReleaseChangesNothing)
{
    // Releasing Shift after a capital letter runs the reaction once more.
    struct Step {
        FieldId field;
        const char* text;
    };
    const Step steps[] = {
        { FieldId::GehrungsWinkel, "45X" },
        { FieldId::GehrungsWinkel, "33,3" },
        { FieldId::EckWinkel, "100" },
        { FieldId::Eckenanzahl, "9" },
        { FieldId::Eckenanzahl, "Q" },
        { FieldId::Eckenanzahl, "1" },
        { FieldId::Friesbreite, "18" },
        { FieldId::Friesbreite, "" },
    };
    Start();
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(FieldName(step.field)) + " " + step.text);
        TypeAndRelease(step.field, step.text);
        const Shown once = Texts();
        const auto selections = std::make_pair(Selection(step.field), Selection(FieldId::Eckenanzahl));
        const double angle = calc.GehrungsWinkelWert;
        const double fallback = calc.GehrungsWinkelGueltig;
        Release(step.field);
        EXPECT_EQ(Texts(), once);
        EXPECT_EQ(std::make_pair(Selection(step.field), Selection(FieldId::Eckenanzahl)), selections);
        EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(angle));
        EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(fallback));
    }
}

// ---- the reaction a key release runs, by field ------------------------------------------------

struct KeyUpCase {
    const char* name;
    FieldId field;
    const char* text; // typed there before the release
    Shown shown;
    double miterAngle;
    bool redrawn;
};

// From the start values under a comma. The first rows tell each field's reaction from the others'
// by its text; the rest are single releases at the edges of a reaction.
const KeyUpCase kKeyUps[] = {
    { "CornerCount", FieldId::Eckenanzahl, "6", { "6", "120,0", "60,00", "23,1", "40,0" }, 60.0, true },
    { "CornerAngle", FieldId::EckWinkel, "120", { "-", "120", " 60.00", "23,1", "40,0" }, 60.0, true },
    { "Miter", FieldId::GehrungsWinkel, "60", { "-", "120,0", "60", "23,1", "40,0" }, 60.0, true },
    { "Frieze", FieldId::Friesbreite, "18", { "4", "90,0", "45.00", "18,0", "18" }, 45.0, true },
    { "ResultRunsNothing", FieldId::Laengendifferenz, "7", { "4", "90,0", "45.00", "7", "40,0" }, 45.0,
        false },
    // TanDeg(90) is finite and huge, so the length difference is zero at one decimal, and it is drawn.
    { "MiterOfExactlyNinety", FieldId::GehrungsWinkel, "90", { "-", "180,0", "90", "0,0", "40,0" }, 90.0,
        true },
    // 1.5e-322 degrees is 2.6e-324 radians, which rounds up to the smallest double, 2^-1074; the
    // length difference is 40 * 2^-1074 = 8.0960901...e324, far beyond any double but an extended.
    { "TinyMiterWhoseTangentStillRoundsAboveZero", FieldId::GehrungsWinkel, "1.5e-322",
        { "-", "0,0", "1.5e-322", "8,09609E324", "40,0" }, 1.5e-322, true },
    // Half of 2^-1074 is no double: the store rounds it to even, which is 0, while the field gets
    // the extended half (which shows as 0.00 all the same). 0 lies outside (0, 90].
    { "HalfTheSmallestCornerAngleIsStoredAsZero", FieldId::EckWinkel, "4.9406564584124654e-324",
        { "-", "4.9406564584124654e-324", "  0.00", "---", "40,0" }, 0.0, false },
    { "NegativeFriezeGivesANegativeLengthDifference", FieldId::Friesbreite, "-40",
        { "4", "90,0", "45.00", "-40,0", "-40" }, 45.0, true },
};

class KeyUpTest : public CalculatorTest, public testing::WithParamInterface<KeyUpCase> { };

TEST_P(KeyUpTest, RunsTheReactionOfThatField)
{
    const KeyUpCase& c = GetParam();
    Start();
    fields.Type(c.field, c.text);
    calc.React(c.field);
    EXPECT_EQ(Texts(), c.shown);
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(c.miterAngle));
    if (c.redrawn)
        EXPECT_THAT(calc.drawnAngles, ElementsAre(c.miterAngle));
    else
        EXPECT_THAT(calc.drawnAngles, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, KeyUpTest, testing::ValuesIn(kKeyUps), RowName());
}
