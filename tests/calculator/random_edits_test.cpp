// A long deterministic run of random edits, mouse selections and key releases on random fields.
// Whatever is typed, the calculator must not crash, the miter angle must never be a NaN, and every
// failure must be one of the four, with its exact message, leaving the length difference and the
// sketch as they were.
#include "calculator_fixture.h"

#include "calc/errors.h"
#include "calc/parse.h"
#include "common/bits.h"

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <typeinfo>

using namespace tavrelo;

namespace {
constexpr int kSteps = 150000;

// Pieces a user (or a paste) can put into a field: digits, signs, both separators, exponent
// letters, the hexadecimal prefixes, blanks, letters, characters beyond ASCII and a zero byte.
const std::string_view kPieces[] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "-", ",", ".",
    "e", "E", "$", "x", " ", "a", "F", "Z", "ä", "ß", "€", "°", "🙂", std::string_view("\0", 1) };

// Exponents that reach the edges: tangents that round to 0, the double and extended ranges.
const int kExponents[]
    = { 0, 1, 2, -1, -2, 300, -300, 308, 309, -322, -323, -324, 400, 4900, 4950, 5000, 6000 };

// Whole texts at the edges: zero widths, tangents that round to 0, overflowing angles and quotients.
const char* const kEdgeTexts[]
    = { "", "0", "-0", "0,0", "1e-322", "2e-322", "1e400", "1e4900", "1e6000", "90", "-" };

class TextSource {
public:
    explicit TextSource(std::mt19937_64& rng)
        : m_rng(rng)
    {
    }

    std::string Next()
    {
        if (Chance(0.1))
            return kEdgeTexts[Uniform(0, std::size(kEdgeTexts) - 1)];
        return Chance(0.5) ? NumberLike() : Scrambled();
    }

    bool Chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

private:
    std::string Scrambled()
    {
        std::string text;
        const int pieces = Uniform(0, 10);
        for (int i = 0; i < pieces; ++i)
            text += kPieces[Uniform(0, std::size(kPieces) - 1)];
        return text;
    }

    std::string Digits(int most)
    {
        std::string digits;
        const int count = Uniform(0, most);
        for (int i = 0; i < count; ++i)
            digits += static_cast<char>('0' + Uniform(0, 9));
        return digits;
    }

    // Mostly numbers, with a stray character now and then.
    std::string NumberLike()
    {
        std::string text;
        if (Chance(0.1))
            text += " ";
        if (Chance(0.3))
            text += Chance(0.5) ? "-" : "+";
        text += Digits(4);
        if (Chance(0.5)) {
            text += Chance(0.5) ? "," : ".";
            text += Digits(3);
        }
        if (Chance(0.4)) {
            text += Chance(0.5) ? "e" : "E";
            text += std::to_string(kExponents[Uniform(0, std::size(kExponents) - 1)]);
        }
        if (Chance(0.05))
            text += kPieces[Uniform(0, std::size(kPieces) - 1)];
        return text;
    }

    std::mt19937_64& m_rng;
};

// Blanks, then nothing or digits alone that the integer reader takes for 0, 1 or 2.
bool IsCountBeingTyped(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::string rest = text.substr(i);
    for (char c : rest)
        if (c < '0' || c > '9')
            return false;
    if (rest.empty())
        return true;
    const StrictIntegerResult value = ParseStrictInteger(rest);
    return value.errorPosition == 0 && value.value < 3;
}

const FieldId kInputFields[]
    = { FieldId::Eckenanzahl, FieldId::EckWinkel, FieldId::GehrungsWinkel, FieldId::Friesbreite };

class RandomEditsTest : public CalculatorTest { };

TEST_F(RandomEditsTest, NoCrashNoNaNAndOnlyTheFourFailures)
{
    std::mt19937_64 rng(20261215);
    TextSource source(rng);
    std::map<std::string, int> failures;
    int reactionsWithoutFailure = 0;
    int countsBeingTyped = 0;

    Start();
    for (int step = 0; step < kSteps; ++step) {
        const int action = source.Uniform(0, 99);
        if (action < 40) {
            const FieldId field = kInputFields[source.Uniform(0, 3)];
            fields.Type(field, source.Next());
            continue;
        }
        if (action < 55) {
            const FieldId field = kAllFields[static_cast<std::size_t>(source.Uniform(0, 4))];
            const int length = CharacterCount(fields.GetFieldText(field));
            fields.Select(field, source.Uniform(-2, length + 2), source.Uniform(-length - 2, length + 2));
            continue;
        }
        if (action == 55) {
            SetLocaleDecimalSeparator(source.Chance(0.5) ? '.' : ',');
            continue;
        }

        const FieldId field = kAllFields[static_cast<std::size_t>(source.Uniform(0, 4))];
        const Shown textsBefore = Texts();
        const std::pair<int, int> cornerSelectionBefore = Selection(FieldId::Eckenanzahl);
        const std::string lengthDifference = fields.GetFieldText(FieldId::Laengendifferenz);
        const std::size_t draws = calc.drawnAngles.size();
        const double angleBefore = calc.GehrungsWinkelWert;
        SCOPED_TRACE(
            testing::Message() << "step " << step << " release in " << FieldName(field) << " " << Texts());
        std::string failure;
        try {
            Release(field);
        } catch (const Exception& e) {
            failure = e.ClassName();
            std::string expected;
            if (typeid(e) == typeid(EConvertError))
                expected
                    = "'" + fields.GetFieldText(FieldId::Friesbreite) + "' ist kein gültiger Gleitkommawert";
            else if (typeid(e) == typeid(EOverflow))
                expected = "Gleitkommaüberlauf";
            else if (typeid(e) == typeid(EZeroDivide))
                expected = "Gleitkommadivision durch Null";
            else if (typeid(e) == typeid(EInvalidOp))
                expected = "Ungültige Gleitkommaoperation";
            else
                ADD_FAILURE() << "unexpected failure class " << e.ClassName();
            EXPECT_EQ(e.Message(), expected);
            ++failures[failure];
        } catch (const std::exception& e) {
            FAIL() << "foreign exception: " << e.what();
        } catch (...) {
            FAIL() << "unknown exception";
        }

        ASSERT_FALSE(std::isnan(calc.GehrungsWinkelWert));
        ASSERT_FALSE(std::isnan(calc.GehrungsWinkelGueltig));
        for (FieldId any : kAllFields) {
            const FieldState& state = fields.State(any);
            ASSERT_GE(state.selStart, 0);
            ASSERT_GE(state.selLength, 0);
            ASSERT_LE(state.selStart + state.selLength, CharacterCount(state.text));
        }
        if (field == FieldId::Laengendifferenz)
            continue;
        if (!failure.empty()) {
            // Nothing after the failure happens.
            ASSERT_EQ(fields.GetFieldText(FieldId::Laengendifferenz), lengthDifference);
            ASSERT_EQ(calc.drawnAngles.size(), draws);
            continue;
        }
        ++reactionsWithoutFailure;
        if (field == FieldId::Eckenanzahl && IsCountBeingTyped(textsBefore.eckenanzahl)) {
            // More digits may follow: the release changes nothing at all.
            ASSERT_EQ(Texts(), textsBefore);
            ASSERT_EQ(Selection(FieldId::Eckenanzahl), cornerSelectionBefore);
            ASSERT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(angleBefore));
            ASSERT_EQ(calc.drawnAngles.size(), draws);
            ++countsBeingTyped;
            continue;
        }
        if (field == FieldId::EckWinkel
            && ParseStrictReal(fields.GetFieldText(FieldId::EckWinkel)).errorPosition != 0) {
            // A corner angle that is not a number ends its reaction before anything is computed.
            ASSERT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(angleBefore));
            ASSERT_EQ(fields.GetFieldText(FieldId::Laengendifferenz), lengthDifference);
            ASSERT_EQ(calc.drawnAngles.size(), draws);
            continue;
        }
        // A finished reaction shows a length difference and draws exactly when the miter angle lies
        // in (0, 90], and "---" otherwise.
        const double angle = calc.GehrungsWinkelWert;
        const bool inRange = angle > 0.0 && angle <= 90.0;
        ASSERT_EQ(fields.GetFieldText(FieldId::Laengendifferenz) == "---", !inRange);
        ASSERT_EQ(calc.drawnAngles.size(), draws + (inRange ? 1 : 0));
        if (field == FieldId::GehrungsWinkel) {
            ASSERT_EQ(fields.GetFieldText(FieldId::Eckenanzahl), "-");
            ASSERT_EQ(BitsOf(calc.GehrungsWinkelWert), BitsOf(calc.GehrungsWinkelGueltig));
        }
        if (field == FieldId::Eckenanzahl) {
            const StrictIntegerResult corners = ParseStrictInteger(fields.GetFieldText(FieldId::Eckenanzahl));
            ASSERT_EQ(corners.errorPosition, 0);
            ASSERT_GE(corners.value, 3);
        }
        if (field == FieldId::Friesbreite) {
            ASSERT_FALSE(fields.GetFieldText(FieldId::Friesbreite).empty());
        }
    }

    // The run must have reached every kind of failure and plenty of normal reactions, or it
    // proves little.
    for (const char* name : { "EConvertError", "EOverflow", "EZeroDivide", "EInvalidOp" }) {
        SCOPED_TRACE(name);
        EXPECT_GT(failures[name], 0);
    }
    EXPECT_GT(reactionsWithoutFailure, kSteps / 10);
    EXPECT_GT(countsBeingTyped, 0);
    RecordProperty("EConvertError", failures["EConvertError"]);
    RecordProperty("EOverflow", failures["EOverflow"]);
    RecordProperty("EZeroDivide", failures["EZeroDivide"]);
    RecordProperty("EInvalidOp", failures["EInvalidOp"]);
}
}
