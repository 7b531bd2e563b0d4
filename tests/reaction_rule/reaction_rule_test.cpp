// Which reactions run for a sequence of events: each row a short story of keys, fields, menus,
// boxes and other programs, each event with the decision it must give.
#include "common/row_name.h"
#include "ui/rule/reaction_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using tavrelo::FieldId;
using tavrelo::FieldName;
using tavrelo::PrintTo;
using tavrelo::RowName;
using Rule = tavrelo::ReactionRule;
using Decision = Rule::Decision;

constexpr FieldId kCount = FieldId::Eckenanzahl;
constexpr FieldId kAngle = FieldId::EckWinkel;
constexpr FieldId kMiter = FieldId::GehrungsWinkel;
constexpr FieldId kResult = FieldId::Laengendifferenz;
constexpr FieldId kWidth = FieldId::Friesbreite;
constexpr std::optional<FieldId> kWindow = std::nullopt; // no field has the focus

// Keys by what they are; the numbers are only names.
enum : Rule::Key {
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

enum class Kind { Down, PressDone, Up, TabMoved, Changed, WindowLost, MenuOpened, BoxOpened, BoxClosed, Due };

struct Step {
    Kind kind;
    Rule::Key key = 0;
    std::optional<FieldId> place; // where the key goes down, or the field changed
    Rule::KeyKind keyKind = Rule::KeyKind::Typing;
    Rule::Stroke stroke = Rule::Stroke::First;
    Decision expected {};
};

// What runs.
const Decision kNothing {};
Decision Reacts(std::vector<FieldId> fields)
{
    return { false, std::move(fields), false };
}
Decision Released(std::optional<FieldId> field = std::nullopt)
{
    Decision d { true, {}, false };
    if (field)
        d.reactions.push_back(*field);
    return d;
}
const Decision kCallBack { false, {}, true };

// The events.
Step Down(Rule::Key key, std::optional<FieldId> place)
{
    return { Kind::Down, key, place };
}
Step ModifierDown(Rule::Key key, std::optional<FieldId> place)
{
    return { Kind::Down, key, place, Rule::KeyKind::Modifier };
}
Step RepeatDown(Rule::Key key, std::optional<FieldId> place)
{
    return { Kind::Down, key, place, Rule::KeyKind::Typing, Rule::Stroke::Repeat };
}
Step PressDone(Decision expected = {})
{
    return { Kind::PressDone, 0, std::nullopt, {}, {}, std::move(expected) };
}
Step Up(Rule::Key key, Decision expected)
{
    return { Kind::Up, key, std::nullopt, {}, {}, std::move(expected) };
}
Step RepeatUp(Rule::Key key)
{
    return { Kind::Up, key, std::nullopt, {}, Rule::Stroke::Repeat, kNothing };
}
Step TabMoved()
{
    return { Kind::TabMoved, 0, std::nullopt };
}
Step Changed(FieldId field, Decision expected = {})
{
    return { Kind::Changed, 0, field, {}, {}, std::move(expected) };
}
Step WindowLost(Decision expected)
{
    return { Kind::WindowLost, 0, std::nullopt, {}, {}, std::move(expected) };
}
Step MenuOpened(Decision expected)
{
    return { Kind::MenuOpened, 0, std::nullopt, {}, {}, std::move(expected) };
}
Step BoxOpened()
{
    return { Kind::BoxOpened, 0, std::nullopt };
}
Step BoxClosed(Decision expected)
{
    return { Kind::BoxClosed, 0, std::nullopt, {}, {}, std::move(expected) };
}
Step Due(Decision expected)
{
    return { Kind::Due, 0, std::nullopt, {}, {}, std::move(expected) };
}

// A key typed into a field: down, its change, its press done.
std::vector<Step> Typed(Rule::Key key, FieldId field)
{
    return { Down(key, field), Changed(field), PressDone() };
}
// Tab or Shift+Tab from a field: the focus moves while its press is delivered.
std::vector<Step> TabFrom(FieldId field)
{
    return { Down(kTab, field), TabMoved(), PressDone() };
}

struct RuleCase {
    const char* name;
    std::vector<std::vector<Step>> parts; // joined in order
};

const std::vector<RuleCase>& Cases()
{
    static const std::vector<RuleCase> cases = {
        { "KeyReleaseReactsInItsField", { Typed(k6, kCount), { Up(k6, Released(kCount)) } } },
        // Every release counts, that of a key that typed nothing too (an arrow, Shift alone).
        { "ShiftAloneReacts",
            { { ModifierDown(kShift, kMiter), PressDone(), Up(kShift, Released(kMiter)) } } },
        { "KeyInTheWindowItselfRunsOnlyFormKeyUp",
            { { Down(kEsc, kWindow), PressDone(), Up(kEsc, Released()) } } },
        // Rollover: the 6 comes up after Tab has moved the focus on; the count still reacts.
        { "RolloverOverTab",
            { Typed(k6, kCount), TabFrom(kCount), { Up(k6, Released(kCount)), Up(kTab, Released()) } } },
        { "TabUpBeforeTheKeyItRolledOver",
            { Typed(k5, kAngle), TabFrom(kAngle), { Up(kTab, Released()), Up(k5, Released(kAngle)) } } },
        { "ShiftTabAndItsShiftReactNowhere",
            { { ModifierDown(kShift, kMiter), PressDone() }, TabFrom(kMiter),
                { Up(kTab, Released()), Up(kShift, Released()) } } },
        { "ShiftUpBeforeTheTabItMoved",
            { { ModifierDown(kShift, kAngle), PressDone() }, TabFrom(kAngle),
                { Up(kShift, Released()), Up(kTab, Released()) } } },
        // The Shift's own release reacts when no Tab moved the focus while it was down, even if
        // one did before it went down.
        { "ShiftAfterATabReactsAgain",
            { TabFrom(kWidth),
                { Up(kTab, Released()), ModifierDown(kShift, kCount), PressDone(),
                    Up(kShift, Released(kCount)) } } },
        // The key that closed the error box went down in the box.
        { "KeysClosingTheBoxReactNowhere", { { Up(kEnter, kNothing), Up(kEsc, kNothing) } } },
        { "RepeatedReleasesWaitForTheLast",
            { Typed(k6, kCount),
                { RepeatUp(k6), RepeatDown(k6, kCount), Changed(kCount), PressDone(), RepeatUp(k6),
                    Up(k6, Released(kCount)) } } },
        // Held in another program, the x repeats into the width here: each change reacts as its
        // press is done, and the release that finally comes runs nothing.
        { "KeyRepeatingInFromAnotherProgram",
            { { RepeatDown(kX, kWidth), Changed(kWidth), PressDone(Reacts({ kWidth })),
                RepeatDown(kX, kWidth), Changed(kWidth), PressDone(Reacts({ kWidth })),
                Up(kX, kNothing) } } },
        // Held over Tab, the 5 repeats into the next field, whose changes react at once; the 5's
        // release is still the miter field's.
        { "KeyHeldOverTabRepeatsIntoTheNextField",
            { Typed(k5, kMiter), TabFrom(kMiter),
                { Up(kTab, Released()), RepeatDown(k5, kResult), PressDone(), RepeatDown(k5, kWidth),
                    Changed(kWidth), PressDone(Reacts({ kWidth })), Up(k5, Released(kMiter)) } } },
        // The input method swallows both presses and commits "⁵"; both releases come to the field.
        { "DeadKeyThenDigit",
            { { Changed(kWidth, kCallBack), Due(Reacts({ kWidth })), Up(k5, kNothing),
                Up(kDeadCircumflex, kNothing) } } },
        // A paste with the mouse may change the text in steps: one reaction, after them.
        { "PasteWithTheMouse", { { Changed(kCount, kCallBack), Changed(kCount), Due(Reacts({ kCount })) } } },
        { "PastesIntoTwoFieldsReactInTheirOrder",
            { { Changed(kWidth, kCallBack), Changed(kAngle), Changed(kWidth), Due(Reacts({ kWidth, kAngle })),
                Due(kNothing) } } },
        // Ctrl+V: the paste waits for the V, and Ctrl reacts too as it comes up.
        { "PasteByKeysReactsAtEachRelease",
            { { ModifierDown(kCtrl, kWidth), PressDone() }, Typed(kV, kWidth),
                { Up(kV, Released(kWidth)), Up(kCtrl, Released(kWidth)) } } },
        // A release that reacts in a field covers the paste still waiting there.
        { "ReleaseCoversAWaitingPaste",
            { { Changed(kWidth, kCallBack) }, Typed(k5, kWidth),
                { Up(k5, Released(kWidth)), Due(kNothing) } } },
        // Lost releases: the 6 is held as the window loses the keyboard; it reacts right after,
        // and its release, coming back later, runs nothing.
        { "WindowLostWhileAKeyIsHeld",
            { TabFrom(kWidth), { Up(kTab, Released()) }, Typed(k6, kCount),
                { WindowLost(kCallBack), Due(Reacts({ kCount })), Up(k6, kNothing) } } },
        // One reaction per field, none for Tab, its Shift, or a key held in the window itself;
        // Esc held runs its field's reaction and never FormKeyUp: nobody asked to end.
        { "WindowLostWhileManyKeysAreHeld",
            { Typed(k1, kAngle), { ModifierDown(kShift, kAngle), PressDone() }, TabFrom(kAngle),
                Typed(k2, kMiter), Typed(k5, kMiter), { Down(kEsc, kWidth), PressDone() },
                { WindowLost(kCallBack), Due(Reacts({ kAngle, kMiter, kWidth })), Up(kEsc, kNothing),
                    Up(k1, kNothing), Up(kShift, kNothing), Up(kTab, kNothing) } } },
        // Alt+Tab: the Tab goes to the desktop; the Alt held in the width typed nothing, and its
        // release, coming back later, finds no press.
        { "AltOfAltTabReactsNowhere",
            { { ModifierDown(kAlt, kWidth), PressDone(), WindowLost(kNothing), Due(kNothing),
                Up(kAlt, kNothing) } } },
        { "WindowLostWhileTypingWithShift",
            { { ModifierDown(kShift, kAngle), PressDone() }, Typed(kX, kAngle),
                { WindowLost(kCallBack), Due(Reacts({ kAngle })), Up(kX, kNothing),
                    Up(kShift, kNothing) } } },
        { "WindowLostWithNothingHeld", { { WindowLost(kNothing), Due(kNothing) } } },
        // Pressed again after coming back, the key counts as usual.
        { "KeyPressedAgainAfterTheWindowWasLost",
            { Typed(k6, kCount), { WindowLost(kCallBack), Due(Reacts({ kCount })) }, Typed(k6, kCount),
                { Up(k6, Released(kCount)) } } },
        // The context menu opens (right click, or the menu key) while the 6 is held: the menu takes
        // the release. A paste from the menu into the same field waits for the same one reaction.
        { "MenuTookTheRelease",
            { Typed(k6, kCount),
                { MenuOpened(kCallBack), Changed(kCount), Due(Reacts({ kCount })), Up(k6, kNothing) } } },
        { "MenuKeyOpensTheMenu",
            { { Down(kMenu, kMiter), MenuOpened(kCallBack), PressDone(), Due(Reacts({ kMiter })),
                Up(kMenu, kNothing) } } },
        // The x's release fails in the width and opens the box while the 6 is held in the count:
        // the count reacts as the box closes; the 6's release and the Tab's run nothing then.
        { "BoxTookTheRelease",
            { Typed(kX, kWidth), TabFrom(kWidth), Typed(k6, kCount),
                { Up(kX, Released(kWidth)), BoxOpened(), BoxClosed(Reacts({ kCount })), Up(k6, kNothing),
                    Up(kTab, kNothing) } } },
        // Ctrl held over a failing Ctrl+V: its field reacts again as the box closes, as the
        // release of Ctrl would have.
        { "CtrlHeldWhileTheBoxOpens",
            { { ModifierDown(kCtrl, kWidth), PressDone() }, Typed(kV, kWidth),
                { Up(kV, Released(kWidth)), BoxOpened(), BoxClosed(Reacts({ kWidth })),
                    Up(kCtrl, kNothing) } } },
        { "BoxWithNothingHeld",
            { Typed(kX, kWidth), { Up(kX, Released(kWidth)), BoxOpened(), BoxClosed(kNothing) } } },
        // A box that opens from a reaction run as the box closed finds nothing held any more.
        { "BoxAgainAsTheBoxCloses",
            { Typed(kX, kWidth), Typed(k6, kWidth),
                { Up(kX, Released(kWidth)), BoxOpened(), BoxClosed(Reacts({ kWidth })), BoxOpened(),
                    BoxClosed(kNothing), Up(k6, kNothing) } } },
    };
    return cases;
}

std::string Describe(const Decision& d)
{
    std::string out = d.formKeyUp ? "FormKeyUp" : "-";
    for (FieldId field : d.reactions)
        out += std::string(" ") + std::string(FieldName(field));
    if (d.callBack)
        out += " callBack";
    return out;
}

Decision Apply(Rule& rule, const Step& step)
{
    switch (step.kind) {
    case Kind::Down:
        rule.KeyDown(step.key, step.place, step.keyKind, step.stroke);
        return {};
    case Kind::PressDone:
        return rule.KeyPressDone();
    case Kind::Up:
        return rule.KeyUp(step.key, step.stroke);
    case Kind::TabMoved:
        rule.FocusMovedByTab();
        return {};
    case Kind::Changed:
        return rule.TextChanged(*step.place);
    case Kind::WindowLost:
        return rule.WindowLostKeyboard();
    case Kind::MenuOpened:
        return rule.MenuOpened();
    case Kind::BoxOpened:
        rule.BoxOpened();
        return {};
    case Kind::BoxClosed:
        return rule.BoxClosed();
    case Kind::Due:
        return rule.Due();
    }
    return {};
}

class ReactionRuleTest : public testing::TestWithParam<RuleCase> { };

TEST_P(ReactionRuleTest, DecidesEachEvent)
{
    Rule rule;
    int index = 0;
    for (const std::vector<Step>& part : GetParam().parts) {
        for (const Step& step : part) {
            const Decision decided = Apply(rule, step);
            EXPECT_EQ(Describe(decided), Describe(step.expected)) << "at event " << index;
            ++index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReactionRuleTest, testing::ValuesIn(Cases()), RowName());

} // namespace
