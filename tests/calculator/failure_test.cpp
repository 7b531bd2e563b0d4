// Failures end a reaction at once. What was written before stays; nothing after it happens: the
// length difference keeps its text and the sketch is not redrawn.
#include "calculator_fixture.h"

#include "calc/errors.h"
#include "common/bits.h"
#include "common/exception_message.h"
#include "common/row_name.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StrEq;

const char kOverflow[] = "Gleitkommaüberlauf";
const char kZeroDivide[] = "Gleitkommadivision durch Null";
const char kInvalidOp[] = "Ungültige Gleitkommaoperation";

// ---- the frieze text is rejected while the length difference is computed -----------------------

TEST_F(CalculatorTest, RejectedFriezeKeepsWhatTheCornerCountReactionWrote)
{
    Start();
    fields.Type(FieldId::Friesbreite, "x");
    fields.Type(FieldId::Eckenanzahl, "6");
    EXPECT_THAT([&] { calc.EditEckenanzahlKeyUp(); },
        ThrowsWithMessage<EConvertError>(StrEq("'x' ist kein gültiger Gleitkommawert")));
    EXPECT_EQ(Texts(), (Shown { "6", "120,0", "60,00", "40,0", "x" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(60.0));
    EXPECT_THAT(calc.drawnAngles, IsEmpty());
}

TEST_F(CalculatorTest, RejectedFriezeKeepsWhatTheMiterReactionWrote)
{
    Start();
    fields.Type(FieldId::Friesbreite, "4O"); // a letter O for a zero
    fields.Type(FieldId::GehrungsWinkel, "30,5");
    EXPECT_THAT([&] { calc.EditGehrungsWinkelKeyUp(); },
        ThrowsWithMessage<EConvertError>(StrEq("'4O' ist kein gültiger Gleitkommawert")));
    EXPECT_EQ(Texts(), (Shown { "-", "61,0", "30.5", "40,0", "4O" }));
    EXPECT_EQ(Selection(FieldId::GehrungsWinkel), std::make_pair(4, 0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(30.5));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(30.5));
    EXPECT_THAT(calc.drawnAngles, IsEmpty());
}

TEST_F(CalculatorTest, RejectedFriezeKeepsWhatTheCornerAngleReactionWrote)
{
    Start();
    fields.Type(FieldId::Friesbreite, "");
    fields.Type(FieldId::EckWinkel, "100");
    // An empty frieze text is only made "0" by its own reaction; elsewhere it is rejected.
    EXPECT_THAT([&] { calc.EditEckWinkelKeyUp(); },
        ThrowsWithMessage<EConvertError>(StrEq("'' ist kein gültiger Gleitkommawert")));
    EXPECT_EQ(Texts(), (Shown { "-", "100", " 50.00", "40,0", "" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(50.0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0));
    EXPECT_THAT(calc.drawnAngles, IsEmpty());
}

TEST_F(CalculatorTest, NextValidFriezeTextRepairsLengthDifferenceAndSketch)
{
    Start();
    TypeAndRelease(FieldId::Eckenanzahl, "3");
    fields.Type(FieldId::Friesbreite, "--");
    EXPECT_THROW(calc.EditFriesbreiteKeyUp(), EConvertError);
    EXPECT_EQ(fields.GetFieldText(FieldId::Laengendifferenz), "69,3");
    calc.drawnAngles.clear();
    TypeAndRelease(FieldId::Friesbreite, "20");
    EXPECT_EQ(Texts(), (Shown { "3", "60,0", "30,00", "34,6", "20" }));
    EXPECT_THAT(calc.drawnAngles, ElementsAre(30.0));
}

// ---- the tangent rounds to 0, or the quotient leaves the extended range --------------------------

// A reaction that must end with one failure: its class and its whole message.
using Fault = testing::Matcher<const std::function<void()>&>;

template <typename Failure> Fault Raises(const char* message)
{
    return ThrowsWithMessage<Failure>(StrEq(message));
}

struct DivisionCase {
    const char* name;
    const char* frieze;
    const char* miter;
    Fault fault;
    const char* cornerAngle; // as the miter reaction wrote it before the fault
};

// The tangent of a miter angle below about 1.4e-322 degrees rounds to 0 in double.
const DivisionCase kDivisionFaults[] = {
    { "TangentZero", "40,0", "1e-322", Raises<EZeroDivide>(kZeroDivide), "0,0" },
    { "TangentZeroNegativeFrieze", "-1", "1e-322", Raises<EZeroDivide>(kZeroDivide), "0,0" },
    { "TangentAndFriezeZero", "0", "1e-322", Raises<EInvalidOp>(kInvalidOp), "0,0" },
    { "TangentZeroAndFriezeNegativeZero", "-0", "1e-322", Raises<EInvalidOp>(kInvalidOp), "0,0" },
    { "SmallestDouble", "1", "4.9406564584124654e-324", Raises<EZeroDivide>(kZeroDivide), "0,0" },
    { "QuotientBeyondExtended", "1e4900", "1e-300", Raises<EOverflow>(kOverflow), "0,0" },
    { "NegativeQuotientBeyondExtended", "-1e4900", "1e-300", Raises<EOverflow>(kOverflow), "0,0" },
};

class DivisionFaultTest : public CalculatorTest, public testing::WithParamInterface<DivisionCase> { };

TEST_P(DivisionFaultTest, KeepsTheAnglesAndTheOldLengthDifference)
{
    const DivisionCase& c = GetParam();
    Start();
    fields.Type(FieldId::Friesbreite, c.frieze);
    fields.Type(FieldId::GehrungsWinkel, c.miter);
    const std::function<void()> reaction = [&] { calc.EditGehrungsWinkelKeyUp(); };
    EXPECT_THAT(reaction, c.fault);
    EXPECT_EQ(Texts(), (Shown { "-", c.cornerAngle, c.miter, "40,0", c.frieze }));
    EXPECT_GT(calc.GehrungsWinkelWert, 0.0);
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(calc.GehrungsWinkelWert));
    EXPECT_THAT(calc.drawnAngles, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, DivisionFaultTest, testing::ValuesIn(kDivisionFaults), RowName());

TEST_F(CalculatorTest, HugeFriezeWidthStillDividesWhereTheQuotientFits)
{
    Start();
    TypeAndRelease(FieldId::Friesbreite, "1e4900");
    EXPECT_EQ(fields.GetFieldText(FieldId::Laengendifferenz), "1E4900"); // tan 45 degrees is 1
}

TEST_F(CalculatorTest, TangentZeroReachedFromTheCornerAngle)
{
    Start();
    fields.Type(FieldId::EckWinkel, "2e-322");
    EXPECT_THAT([&] { calc.EditEckWinkelKeyUp(); }, ThrowsWithMessage<EZeroDivide>(StrEq(kZeroDivide)));
    EXPECT_EQ(Texts(), (Shown { "-", "2e-322", "  0.00", "40,0", "40,0" }));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(1e-322));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0));
}

// ---- the miter text overflows while it is read -------------------------------------------------

struct MiterOverflowCase {
    const char* name;
    std::string typed;
    std::string shown; // after the comma replacements
    std::pair<int, int> selection;
};

const std::string kHugeDigits = "1" + std::string(310, '0'); // 10^310: an extended, not a double

const MiterOverflowCase kMiterOverflows[] = {
    // Beyond the double range when the parsed value is stored.
    { "AboveDoubleRange", "1,5e400", "1.5e400", { 7, 0 } },
    { "JustAboveLargestDouble", "1.7976931348623159e308", "1.7976931348623159e308", { 22, 0 } },
    // Beyond the extended range inside the parser.
    { "AboveExtendedRange", "1e5000", "1e5000", { 6, 0 } },
    // A rejected text overflows all the same: its leading digits are rounded before the
    // error position is looked at. Its second comma is converted by the reading, which leaves
    // the caret at 0.
    { "RejectedTextWithHugeDigits", kHugeDigits + ",5,", kHugeDigits + ".5.", { 0, 0 } },
    { "RejectedTextWithHugeDigitsAndLetter", kHugeDigits + "x", kHugeDigits + "x", { 312, 0 } },
};

class MiterOverflowTest : public CalculatorTest, public testing::WithParamInterface<MiterOverflowCase> { };

TEST_P(MiterOverflowTest, KeepsBothAnglesAndSkipsTheRestOfTheReaction)
{
    const MiterOverflowCase& c = GetParam();
    Start();
    TypeAndRelease(FieldId::Eckenanzahl, "6"); // miter angle 60, fallback still 45
    calc.drawnAngles.clear();
    fields.Type(FieldId::GehrungsWinkel, c.typed);
    EXPECT_THAT([&] { calc.EditGehrungsWinkelKeyUp(); }, ThrowsWithMessage<EOverflow>(StrEq(kOverflow)));
    EXPECT_EQ(Texts(), (Shown { "6", "120,0", c.shown, "23,1", "40,0" }));
    EXPECT_EQ(Selection(FieldId::GehrungsWinkel), c.selection);
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(60.0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0));
    EXPECT_THAT(calc.drawnAngles, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, MiterOverflowTest, testing::ValuesIn(kMiterOverflows), RowName());

TEST_F(CalculatorTest, ReadingAnOverflowingMiterTextKeepsBothAngles)
{
    // ReadGehrungsWinkel on its own: the comma replacement stays, both angles stay.
    Start();
    fields.Type(FieldId::GehrungsWinkel, "2,0e999");
    EXPECT_THROW(calc.ReadGehrungsWinkel(), EOverflow);
    EXPECT_EQ(fields.GetFieldText(FieldId::GehrungsWinkel), "2.0e999");
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(45.0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelGueltig), BitsOf(45.0));
}

// ---- the corner-angle text overflows ----------------------------------------------------------

struct CornerOverflowCase {
    const char* name;
    std::string typed;
    std::string shown;
};

const CornerOverflowCase kCornerOverflows[] = {
    { "AboveDoubleRange", "1,0e400", "1.0e400" },
    { "AboveExtendedRange", "-1e5000", "-1e5000" },
    { "RejectedTextWithHugeDigits", kHugeDigits + ",5,", kHugeDigits + ".5," },
};

class CornerOverflowTest : public CalculatorTest, public testing::WithParamInterface<CornerOverflowCase> { };

TEST_P(CornerOverflowTest, KeepsOnlyTheDashTheCommaAndTheCaret)
{
    const CornerOverflowCase& c = GetParam();
    Start();
    fields.Type(FieldId::EckWinkel, c.typed);
    const int caret = Selection(FieldId::EckWinkel).first;
    EXPECT_THAT([&] { calc.EditEckWinkelKeyUp(); }, ThrowsWithMessage<EOverflow>(StrEq(kOverflow)));
    EXPECT_EQ(Texts(), (Shown { "-", c.shown, "45.00", "40,0", "40,0" }));
    EXPECT_EQ(Selection(FieldId::EckWinkel), std::make_pair(caret, 0));
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(45.0));
    EXPECT_THAT(calc.drawnAngles, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, CornerOverflowTest, testing::ValuesIn(kCornerOverflows), RowName());

TEST_F(CalculatorTest, LargestDoubleCornerAngleDoesNotOverflow)
{
    Start();
    TypeAndRelease(FieldId::EckWinkel, "1.7976931348623157e308");
    EXPECT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(std::numeric_limits<double>::max() / 2));
    EXPECT_EQ(fields.GetFieldText(FieldId::Laengendifferenz), "---");
    EXPECT_EQ(fields.GetFieldText(FieldId::GehrungsWinkel), " 9.0E+0307");
}
}
