#pragma once
// The window without its toolkit: the calculator over the window's fields, the rule of which
// reaction runs when, and the carrying-out of it, each handler guarded, a failure shown in the
// error box. A window only translates its toolkit's events into the calls below and does what
// its WindowHost is asked; the Qt window, the Win32 window and the replay tool drive this same
// code.
//
// The rule:
// - A key release that comes back to the window runs FormKeyUp, then the reaction of the field
//   where the key went down, wherever the focus is now: that is the field whose text the key
//   edited. It runs whether the key changed anything or not (an arrow, Home, Shift). A key that
//   went down in the window itself (no field had the focus) runs FormKeyUp only.
// - Only keys that went down here count: a release whose press the window never saw (it went down
//   in another program, or in the error box, which it closed) runs nothing.
// - A key whose press moved the focus (Tab, Shift+Tab) edited nothing, nor did the modifiers held
//   with it (the Shift of Shift+Tab): their releases run FormKeyUp and no reaction.
// - A change by a key press waits for that key's release. A change made by the press of a key that
//   is not down in that field (held in another program and repeating in here, or held over a Tab
//   and repeating into the next field) is answered once the press is done.
// - A change without a key (a paste with the mouse or the menu, a drop, an input method's commit,
//   an assistive tool) is answered once, after the event that made the change has returned: the
//   toolkit may still be working on the field until then.
// - A key whose release will not come back (another program or a menu took the keyboard, or the
//   error box opened) runs its field's reaction only if that field has a change not yet answered,
//   and its release, should it come back after all, runs nothing.
// - A reaction answers every change of its field made before it ran, whether it ends well or not:
//   closing a box never brings the box back for a text that has not changed since.
// - While the error box is open no reaction runs. What waits then runs once the box has closed and
//   the present event has returned, one at a time: at most one box is ever open.
#include "calc/calculator.h"
#include "calc/fields.h"
#include "core/window_host.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tavrelo {

class WindowCore {
public:
    // A physical key, numbered by the window's toolkit; the same number going down and coming up.
    using Key = std::uint64_t;
    // Shift, Ctrl, Alt and the like are modifiers: held while Tab moves the focus, they typed nothing.
    enum class KeyKind { Typing, Modifier };
    // A held key repeats its press, and with some toolkits its release, until it comes up.
    enum class Stroke { First, Repeat };
    // The key code FormKeyUp tells apart: Esc asks the program to end.
    static constexpr std::uint16_t kKeyEscape = 27;

    WindowCore(Fields& fields, WindowHost& host);
    WindowCore(const WindowCore&) = delete;
    WindowCore& operator=(const WindowCore&) = delete;

    // The window is being made: the start values (FormCreate), a failure shown in the error box.
    void Create();

    // A key goes down in a field, or in the window itself (nullopt) when none of its fields has
    // the focus. Its press is being delivered until KeyPressDone.
    void KeyDown(Key key, std::optional<FieldId> place, KeyKind kind, Stroke stroke);
    // The press is dealt with: the focus may have moved on by now.
    void KeyPressDone();
    // A key comes up; keyCode is what FormKeyUp is given (kKeyEscape for Esc, else 0).
    void KeyUp(Key key, Stroke stroke, std::uint16_t keyCode);
    // The press being delivered moved the focus to another control.
    void FocusMovedByTab();
    // The user changed the field's text: by the press being delivered, if any, else without a key.
    void TextChanged(FieldId field);
    // Another program, or a menu over the window, has the keyboard now: the keys held here come up
    // elsewhere, if at all. Told by the window system's own notice, however short the loss.
    void KeyboardLost();
    // The error box the host was asked to show has closed.
    void BoxClosed();
    // The call back CallBackLater asked for.
    void Due();

    bool BoxOpen() const { return m_boxOpen; }
    MiterCalculator& calculator() { return m_calculator; }
    const MiterCalculator& calculator() const { return m_calculator; }

private:
    class Calculator : public MiterCalculator {
    public:
        Calculator(Fields& fields, WindowHost& host)
            : MiterCalculator(fields)
            , m_host(host)
        {
        }

    protected:
        void DrawGehrung() override { m_host.DrawGehrung(GehrungsWinkelWert); }

    private:
        WindowHost& m_host;
    };

    struct Held {
        Key key;
        std::optional<FieldId> place;
        KeyKind kind;
        bool reacts; // false for the key that moved the focus, and the modifiers held with it
    };
    struct Pressing {
        Key key;
        std::optional<FieldId> place;
    };
    // A reaction waiting for the present event to return, or for the error box to close.
    struct Waiting {
        FieldId field;
        bool onlyIfUnanswered;
    };

    std::vector<Held>::iterator find(Key key);
    bool& unanswered(FieldId field) { return m_unanswered[static_cast<std::size_t>(field)]; }
    // Every held key is given up: the fields with changes not yet answered react later.
    void giveUpHeldKeys();
    void wait(FieldId field, bool onlyIfUnanswered);
    void askCallBack();
    // Runs the reaction now, or, while the box is open, once it has closed.
    void reactNow(FieldId field);
    void runReaction(FieldId field);
    // The window's own key handler, before the field's reaction: Esc asks the program to end. The key
    // code is left as it is, so the reaction still runs.
    void FormKeyUp(std::uint16_t& key);
    void fail(const Exception& error);

    WindowHost& m_host;
    Calculator m_calculator;
    std::vector<Held> m_held; // in the order they went down
    std::optional<Pressing> m_pressing;
    std::array<bool, kAllFields.size()> m_unanswered {};
    std::vector<FieldId> m_afterPress; // changed by the press being delivered, answered when it is done
    std::deque<Waiting> m_waiting;
    bool m_callBackAsked = false;
    bool m_boxOpen = false;
    bool m_draining = false;
};

} // namespace tavrelo
