// Which handlers run for a sequence of events, through the window core over fields in memory and a
// scripted error box that stays open until a step closes it: each row a short story of keys,
// fields, menus, boxes and other programs, each event with everything it must make happen, so
// that a step expecting nothing fails when anything runs.
#include "calc/locale_separator.h"
#include "calc/memory_fields.h"
#include "common/row_name.h"
#include "core/window_core.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using tavrelo::FieldId;
using tavrelo::FieldName;
using tavrelo::PrintTo;
using tavrelo::RowName;
using Core = tavrelo::WindowCore;

constexpr FieldId kCount = FieldId::Eckenanzahl;
constexpr FieldId kAngle = FieldId::EckWinkel;
constexpr FieldId kMiter = FieldId::GehrungsWinkel;
constexpr FieldId kResult = FieldId::Laengendifferenz;
constexpr FieldId kWidth = FieldId::Friesbreite;
constexpr std::optional<FieldId> kWindow = std::nullopt; // no field has the focus

// Keys by what they are; the numbers are only names.
enum : Core::Key {
    k1 = 1,
    k2,
    k5,
    k6,
    kX,
    kV,
    kTab,
    kShift,
    kCtrl,
    kAlt,
    kEsc,
    kEnter,
    kDeadCircumflex,
    kMenu
};

// What the host is asked to do, in order: "FormKeyUp", a field's name for its reaction, "box
// <class>" as a failure's box opens, "callBack", "end".
using Happened = std::vector<std::string>;

class RecordingHost : public tavrelo::WindowHost {
public:
    void DrawGehrung(double) override { }
    void ShowErrorBox(const tavrelo::Exception& error) override
    {
        happened.push_back(std::string("box ") + error.ClassName());
    }
    void CallBackLater() override { happened.push_back("callBack"); }
    void Terminate() override { happened.push_back("end"); }
    void Ran(std::optional<FieldId> reaction) override
    {
        happened.push_back(reaction ? std::string(FieldName(*reaction)) : "FormKeyUp");
    }
    Happened happened;
};

enum class Kind { Down, PressDone, Up, TabMoved, Changed, Lost, BoxClosed, Due };

struct Step {
    Kind kind;
    Core::Key key = 0;
    std::optional<FieldId> place; // where the key goes down, or the field changed
    std::string text; // the field's text after a change
    Core::KeyKind keyKind = Core::KeyKind::Typing;
    Core::Stroke stroke = Core::Stroke::First;
    Happened expected {};
};

const std::string kF = "FormKeyUp";
std::string R(FieldId field)
{
    return std::string(FieldName(field));
}
const std::string kCallBack = "callBack";
const std::string kNotANumber = "box EConvertError"; // the width's text is no number
const std::string kOverflow = "box EOverflow"; // the corner angle's text is beyond the double range

// The events.
Step Down(Core::Key key, std::optional<FieldId> place)
{
    return { Kind::Down, key, place, {}, Core::KeyKind::Typing };
}
Step ModifierDown(Core::Key key, std::optional<FieldId> place)
{
    return { Kind::Down, key, place, {}, Core::KeyKind::Modifier };
}
Step RepeatDown(Core::Key key, std::optional<FieldId> place)
{
    return { Kind::Down, key, place, {}, Core::KeyKind::Typing, Core::Stroke::Repeat };
}
Step PressDone(Happened expected = {})
{
    return { Kind::PressDone, 0, std::nullopt, {}, {}, {}, std::move(expected) };
}
Step Up(Core::Key key, Happened expected)
{
    return { Kind::Up, key, std::nullopt, {}, {}, {}, std::move(expected) };
}
Step RepeatUp(Core::Key key)
{
    return { Kind::Up, key, std::nullopt, {}, {}, Core::Stroke::Repeat, {} };
}
Step TabMoved()
{
    return { Kind::TabMoved, 0, std::nullopt, {} };
}
Step Changed(FieldId field, std::string text, Happened expected = {})
{
    return { Kind::Changed, 0, field, std::move(text), {}, {}, std::move(expected) };
}
Step Lost(Happened expected)
{
    return { Kind::Lost, 0, std::nullopt, {}, {}, {}, std::move(expected) };
}
Step BoxClosed(Happened expected)
{
    return { Kind::BoxClosed, 0, std::nullopt, {}, {}, {}, std::move(expected) };
}
Step Due(Happened expected)
{
    return { Kind::Due, 0, std::nullopt, {}, {}, {}, std::move(expected) };
}

// A key typed into a field: down, its change, its press done.
std::vector<Step> Typed(Core::Key key, FieldId field, std::string text)
{
    return { Down(key, field), Changed(field, std::move(text)), PressDone() };
}
// Tab or Shift+Tab from a field: the focus moves while its press is delivered.
std::vector<Step> TabFrom(FieldId field)
{
    return { Down(kTab, field), TabMoved(), PressDone() };
}

struct CoreCase {
    const char* name;
    std::vector<std::vector<Step>> parts; // joined in order
};

const std::vector<CoreCase>& Cases()
{
    static const std::vector<CoreCase> cases = {
        { "KeyReleaseReactsInItsField", { Typed(k6, kCount, "6"), { Up(k6, { kF, R(kCount) }) } } },
        // Every release counts, that of a key that typed nothing too (an arrow, Shift alone).
        { "ShiftAloneReacts",
            { { ModifierDown(kShift, kMiter), PressDone(), Up(kShift, { kF, R(kMiter) }) } } },
        { "KeyInTheWindowItselfRunsOnlyFormKeyUp", { { Down(k1, kWindow), PressDone(), Up(k1, { kF }) } } },
        // Esc asks for the end, and its field's reaction still runs.
        { "EscEndsAfterItsFieldReacts",
            { { Down(kEsc, kAngle), PressDone(), Up(kEsc, { "end", kF, R(kAngle) }) } } },
        { "ReleaseInTheResultField", { { Down(k5, kResult), PressDone(), Up(k5, { kF, R(kResult) }) } } },
        // Rollover: the 6 comes up after Tab has moved the focus on; the count still reacts.
        { "RolloverOverTab",
            { Typed(k6, kCount, "6"), TabFrom(kCount), { Up(k6, { kF, R(kCount) }), Up(kTab, { kF }) } } },
        { "TabUpBeforeTheKeyItRolledOver",
            { Typed(k5, kAngle, "5"), TabFrom(kAngle), { Up(kTab, { kF }), Up(k5, { kF, R(kAngle) }) } } },
        { "ShiftTabAndItsShiftReactNowhere",
            { { ModifierDown(kShift, kMiter), PressDone() }, TabFrom(kMiter),
                { Up(kTab, { kF }), Up(kShift, { kF }) } } },
        { "ShiftUpBeforeTheTabItMoved",
            { { ModifierDown(kShift, kAngle), PressDone() }, TabFrom(kAngle),
                { Up(kShift, { kF }), Up(kTab, { kF }) } } },
        // The Shift's own release reacts when no Tab moved the focus while it was down, even if
        // one did before it went down.
        { "ShiftAfterATabReactsAgain",
            { TabFrom(kWidth),
                { Up(kTab, { kF }), ModifierDown(kShift, kCount), PressDone(),
                    Up(kShift, { kF, R(kCount) }) } } },
        // The key that closed the error box went down in the box.
        { "KeysClosingTheBoxReactNowhere", { { Up(kEnter, {}), Up(kEsc, {}) } } },
        { "RepeatedReleasesWaitForTheLast",
            { Typed(k6, kCount, "6"),
                { RepeatUp(k6), RepeatDown(k6, kCount), Changed(kCount, "66"), PressDone(), RepeatUp(k6),
                    Up(k6, { kF, R(kCount) }) } } },
        // Held in another program, the x repeats into the count here: each change is answered as
        // its press is done, and the release that finally comes runs nothing.
        { "KeyRepeatingInFromAnotherProgram",
            { { RepeatDown(k6, kCount), Changed(kCount, "6"), PressDone({ R(kCount) }),
                RepeatDown(k6, kCount), Changed(kCount, "66"), PressDone({ R(kCount) }), Up(k6, {}) } } },
        // Held over Tab, the 5 repeats into the next field, whose changes are answered at once;
        // the 5's release is still the miter field's.
        { "KeyHeldOverTabRepeatsIntoTheNextField",
            { Typed(k5, kMiter, "5"), TabFrom(kMiter),
                { Up(kTab, { kF }), RepeatDown(k5, kResult), PressDone(), RepeatDown(k5, kWidth),
                    Changed(kWidth, "5"), PressDone({ R(kWidth) }), Up(k5, { kF, R(kMiter) }) } } },
        // The input method swallows both presses and commits "5"; both releases come to the field.
        { "DeadKeyThenDigit",
            { { Changed(kWidth, "5", { kCallBack }), Due({ R(kWidth) }), Up(k5, {}),
                Up(kDeadCircumflex, {}) } } },
        // A paste with the mouse may change the text in steps: one reaction, after them.
        { "PasteWithTheMouse",
            { { Changed(kCount, "1", { kCallBack }), Changed(kCount, "12"), Due({ R(kCount) }) } } },
        { "PastesIntoTwoFieldsReactInTheirOrder",
            { { Changed(kWidth, "3", { kCallBack }), Changed(kAngle, "90"), Changed(kWidth, "30"),
                Due({ R(kWidth), R(kAngle) }), Due({}) } } },
        // Ctrl+V: the paste waits for the V, and Ctrl reacts too as it comes up.
        { "PasteByKeysReactsAtEachRelease",
            { { ModifierDown(kCtrl, kWidth), PressDone() }, Typed(kV, kWidth, "25"),
                { Up(kV, { kF, R(kWidth) }), Up(kCtrl, { kF, R(kWidth) }) } } },
        // A release that reacts in a field answers the paste still waiting there.
        { "ReleaseAnswersAWaitingPaste",
            { { Changed(kWidth, "3", { kCallBack }) }, Typed(k5, kWidth, "35"),
                { Up(k5, { kF, R(kWidth) }), Due({}) } } },
        // Lost releases: the 6 is held as the window loses the keyboard; its change is answered
        // right after, and its release, coming back later, runs nothing.
        { "LostWhileAKeyIsHeld",
            { TabFrom(kWidth), { Up(kTab, { kF }) }, Typed(k6, kCount, "6"),
                { Lost({ kCallBack }), Due({ R(kCount) }), Up(k6, {}) } } },
        // One reaction per changed field; none for Tab, its Shift, a key held in the window
        // itself, or Esc held over an unchanged field: nobody asked to end.
        { "LostWhileManyKeysAreHeld",
            { Typed(k1, kAngle, "1"), { ModifierDown(kShift, kAngle), PressDone() }, TabFrom(kAngle),
                Typed(k2, kMiter, "2"), Typed(k5, kMiter, "25"),
                { Down(kEsc, kWidth), PressDone(), Down(kX, kWindow), PressDone() },
                { Lost({ kCallBack }), Due({ R(kAngle), R(kMiter) }), Up(kEsc, {}), Up(k1, {}),
                    Up(kShift, {}), Up(kTab, {}), Up(kX, {}) } } },
        // A key held that changed nothing (an arrow, the Alt of Alt+Tab) gives nothing to answer.
        { "LostWithAnUnchangedFieldHeld",
            { { ModifierDown(kAlt, kWidth), PressDone(), Down(k5, kAngle), PressDone(), Lost({}), Due({}),
                Up(kAlt, {}), Up(k5, {}) } } },
        // The 6 was answered by its release; the Shift still held then has nothing to answer.
        { "LostAfterTheChangeWasAnswered",
            { { ModifierDown(kShift, kCount), PressDone() }, Typed(k6, kCount, "6"),
                { Up(k6, { kF, R(kCount) }), Lost({}), Up(kShift, {}) } } },
        { "LostWithNothingHeld", { { Lost({}), Due({}) } } },
        // Pressed again after coming back, the key counts as usual.
        { "KeyPressedAgainAfterTheWindowWasLost",
            { Typed(k6, kCount, "6"), { Lost({ kCallBack }), Due({ R(kCount) }) }, Typed(k6, kCount, "6"),
                { Up(k6, { kF, R(kCount) }) } } },
        // The context menu opens (right click, or the menu key) while the 6 is held: the menu takes
        // the release. A paste from the menu into the same field waits for the same one reaction.
        { "MenuTookTheRelease",
            { Typed(k6, kCount, "6"),
                { Lost({ kCallBack }), Changed(kCount, "68"), Due({ R(kCount) }), Up(k6, {}) } } },
        // The 1's release fails in the corner angle and opens the box while the 6 is held in the
        // count: the count reacts as the box has closed and the event returned; the 6's release
        // and the Tab's run nothing then.
        { "BoxTookTheRelease",
            { Typed(k1, kAngle, "1e400"), TabFrom(kAngle), Typed(k6, kCount, "6"),
                { Up(k1, { kF, R(kAngle), kOverflow }), BoxClosed({ kCallBack }), Due({ R(kCount) }),
                    Up(k6, {}), Up(kTab, {}) } } },
        // Shift+x in the width: the box for "40,0X" opens once. The Shift held as it opened has no
        // change left to answer.
        { "ShiftXInTheWidthShowsOneBox",
            { { ModifierDown(kShift, kWidth), PressDone() }, Typed(kX, kWidth, "40,0X"),
                { Up(kX, { kF, R(kWidth), kNotANumber }), BoxClosed({}), Due({}), Up(kShift, {}),
                    Up(kEnter, {}) } } },
        { "CtrlVInTheWidthShowsOneBox",
            { { ModifierDown(kCtrl, kWidth), PressDone() }, Typed(kV, kWidth, "40,0x"),
                { Up(kV, { kF, R(kWidth), kNotANumber }), BoxClosed({}), Due({}), Up(kCtrl, {}) } } },
        { "BoxWithNothingHeld",
            { Typed(kX, kWidth, "x"), { Up(kX, { kF, R(kWidth), kNotANumber }), BoxClosed({}) } } },
        // A paste waits for its event to return; in the same turn a release fails in the corner
        // angle. The paste's reaction waits for that box to close: one box at a time.
        { "PasteWaitsWhileTheBoxIsOpen",
            { { Changed(kWidth, "x", { kCallBack }) }, Typed(k1, kAngle, "1e400"),
                { Up(k1, { kF, R(kAngle), kOverflow }), Due({}), BoxClosed({ kCallBack }),
                    Due({ R(kWidth), kNotANumber }), BoxClosed({}), Due({}) } } },
        // A text an assistive tool writes while the box is open is answered once it has closed.
        { "ChangeWhileTheBoxIsOpen",
            { Typed(k1, kAngle, "1e400"),
                { Up(k1, { kF, R(kAngle), kOverflow }), Changed(kCount, "6", { kCallBack }), Due({}),
                    BoxClosed({ kCallBack }), Due({ R(kCount) }) } } },
        // A key held over a Tab still gets its results once the box is gone.
        { "KeyHeldOverTabAnsweredAfterTheBox",
            { Typed(k6, kCount, "6"), TabFrom(kCount), { Up(kTab, { kF }) }, Typed(k1, kAngle, "1e400"),
                { Up(k1, { kF, R(kAngle), kOverflow }), BoxClosed({ kCallBack }), Due({ R(kCount) }),
                    Up(k6, {}) } } },
        // Three fields waiting behind a box: the width was answered by the x meanwhile, the angle
        // fails again and the count waits for that second box to close. (Its own reaction reads
        // the width's "x", and fails as well.)
        { "WaitingReactionsOneBoxAtATime",
            { { Changed(kWidth, "y", { kCallBack }), Changed(kAngle, "1e400"), Changed(kCount, "6") },
                Typed(kX, kWidth, "x"),
                { Up(kX, { kF, R(kWidth), kNotANumber }), Due({}), BoxClosed({ kCallBack }),
                    Due({ R(kAngle), kOverflow }), Due({}), BoxClosed({ kCallBack }),
                    Due({ R(kCount), kNotANumber }), BoxClosed({}), Due({}) } } },
        // While the box is open, keys go down in the box, not in the window.
        { "KeysDuringTheBoxAreTheBoxs",
            { Typed(kX, kWidth, "x"),
                { Up(kX, { kF, R(kWidth), kNotANumber }), Down(k5, kCount), PressDone(), BoxClosed({}),
                    Up(k5, {}) } } },
    };
    return cases;
}

std::string Describe(const Happened& happened)
{
    std::string out = "[";
    for (const std::string& what : happened)
        out += (out.size() > 1 ? ", " : "") + what;
    return out + "]";
}

class WindowCoreTest : public testing::TestWithParam<CoreCase> {
protected:
    void SetUp() override { tavrelo::SetLocaleDecimalSeparator(','); }
    void TearDown() override { tavrelo::SetLocaleDecimalSeparator('.'); }
};

TEST_P(WindowCoreTest, DoesWhatEachEventAsks)
{
    tavrelo::InMemoryFields fields;
    RecordingHost host;
    Core core(fields, host);
    core.Create();
    ASSERT_EQ(Describe(host.happened), "[]") << "the start values fail";
    int index = 0;
    for (const std::vector<Step>& part : GetParam().parts) {
        for (const Step& step : part) {
            host.happened.clear();
            switch (step.kind) {
            case Kind::Down:
                core.KeyDown(step.key, step.place, step.keyKind, step.stroke);
                break;
            case Kind::PressDone:
                core.KeyPressDone();
                break;
            case Kind::Up:
                core.KeyUp(step.key, step.stroke, step.key == kEsc ? Core::kKeyEscape : 0);
                break;
            case Kind::TabMoved:
                core.FocusMovedByTab();
                break;
            case Kind::Changed:
                fields.Type(*step.place, step.text);
                core.TextChanged(*step.place);
                break;
            case Kind::Lost:
                core.KeyboardLost();
                break;
            case Kind::BoxClosed:
                ASSERT_TRUE(core.BoxOpen()) << "step " << index << ": no box to close";
                core.BoxClosed();
                break;
            case Kind::Due:
                core.Due();
                break;
            }
            EXPECT_EQ(Describe(host.happened), Describe(step.expected)) << "at step " << index;
            ++index;
        }
    }
    EXPECT_FALSE(core.BoxOpen()) << "a box is left open";
}

INSTANTIATE_TEST_SUITE_P(Table, WindowCoreTest, testing::ValuesIn(Cases()), RowName());

} // namespace
