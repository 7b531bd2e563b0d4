#pragma once
// Which field's reaction runs when, and when the window's own key handler runs: the whole rule, in
// the words of keys, fields and the window, with no toolkit. The window turns its toolkit's events
// into the calls below and runs what they decide; the replay tool does the same with scripted
// events.
//
// The rule:
// - A key release runs FormKeyUp, then the reaction of the field where the key went down, wherever
//   the focus is now: that is the field whose text the key edited. A key that went down in the
//   window itself (no field had the focus) runs FormKeyUp only.
// - Only keys that went down here count: a release whose press the window never saw (it went down
//   in another program, or in the error box, which it closed) runs nothing.
// - A key whose press moved the focus (Tab, Shift+Tab) edited nothing, nor did the modifiers held
//   with it (the Shift of Shift+Tab): their releases run FormKeyUp and no reaction.
// - A text changed by a key press waits for that key's release. A change made by the press of a key
//   that is not down in that field (held in another program and repeating in here, or held over a
//   Tab and repeating into the next field) reacts once the press is done.
// - A text changed without a key (a paste with the mouse or the menu, a drop, an input method's
//   commit, an assistive tool) reacts once, after the event that made the change has returned:
//   the toolkit may still be working on the field until then.
// - A key whose release the window will not get runs its field's reaction once, as its release
//   would have, and its release, should it come back after all, runs nothing:
//   - the window lost the keyboard to another program, or a menu took it: the reaction runs right
//     after the event that told so. Not for a modifier: the Alt of Alt+Tab, like the Shift of
//     Shift+Tab, went with a key that took the keyboard elsewhere and typed nothing;
//   - the error box opened: the reaction runs as the box closes, so that no text is left without
//     its results once the box is gone. Not while the box is open: the user is reading about
//     another field's text then, and a second box would open over the first.
// Any reaction of a field covers every change of it made before: a reaction still waiting for that
// field is dropped when it runs.
#include "calc/fields.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrelo {

class ReactionRule {
public:
    // A physical key, numbered by the window's toolkit; the same number going down and coming up.
    using Key = std::uint64_t;
    // Shift, Ctrl, Alt and the like are modifiers: held while Tab moves the focus, they typed nothing.
    enum class KeyKind { Typing, Modifier };
    // A held key repeats its press, and with some toolkits its release, until it comes up.
    enum class Stroke { First, Repeat };

    // What runs now, in this order: FormKeyUp, then each field's reaction.
    struct Decision {
        bool formKeyUp = false;
        std::vector<FieldId> reactions;
        // A reaction waits for the present event to return: call Due() then (a queued call).
        bool callBack = false;
        friend bool operator==(const Decision&, const Decision&) = default;
    };

    // A key goes down in a field, or in the window itself (nullopt) when none of its fields has
    // the focus. Its press is being delivered until KeyPressDone.
    void KeyDown(Key key, std::optional<FieldId> place, KeyKind kind, Stroke stroke);
    // The press is dealt with: the focus may have moved on by now.
    Decision KeyPressDone();
    Decision KeyUp(Key key, Stroke stroke);
    // The press being delivered moved the focus to another control.
    void FocusMovedByTab();
    // The user changed the field's text: by the press being delivered, if any, else without a key.
    Decision TextChanged(FieldId field);
    // Another program has the keyboard now.
    Decision WindowLostKeyboard();
    // A menu opened over the window: it takes the keys until it closes. Keys pressed while it is
    // open go down in the menu, so nothing needs doing as it closes.
    Decision MenuOpened();
    // The error box opened, and closed again.
    void BoxOpened();
    Decision BoxClosed();
    // The call a Decision asked for: the reactions that waited for their event to return.
    Decision Due();

private:
    struct Held {
        Key key;
        std::optional<FieldId> place;
        KeyKind kind;
        bool reacts;
    };
    struct Pressing {
        Key key;
        std::optional<FieldId> place;
    };

    std::vector<Held>::iterator find(Key key);
    // The fields of the held keys whose releases would react, in the order the keys went down;
    // every held key is forgotten.
    enum class Modifiers { React, ReactNowhere };
    std::vector<FieldId> releaseAll(Modifiers modifiers);
    Decision queue(const std::vector<FieldId>& fields);
    Decision now(Decision decision);

    std::vector<Held> m_held; // in the order they went down
    std::optional<Pressing> m_pressing;
    std::vector<FieldId> m_afterPress; // changed by the press being delivered, reacting when it is done
    std::vector<FieldId> m_queued; // reacting once the present event has returned
    bool m_callBackAsked = false;
    std::vector<FieldId> m_lostToBox; // reacting as the error box closes
};

} // namespace tavrelo
