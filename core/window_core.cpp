#include "core/window_core.h"

#include <algorithm>
#include <utility>

namespace tavrelo {

WindowCore::WindowCore(Fields& fields, WindowHost& host)
    : m_host(host)
    , m_calculator(fields, host)
{
}

void WindowCore::Create()
{
    try {
        m_calculator.FormCreate();
    } catch (const Exception& e) {
        fail(e);
    }
}

std::vector<WindowCore::Held>::iterator WindowCore::find(Key key)
{
    return std::find_if(m_held.begin(), m_held.end(), [key](const Held& held) { return held.key == key; });
}

void WindowCore::KeyDown(Key key, std::optional<FieldId> place, KeyKind kind, Stroke stroke)
{
    // While the box is open the keys go down in the box, whatever a window makes of them.
    if (m_boxOpen)
        return;
    m_pressing = Pressing { key, place };
    // A repeat keeps the place where the key first went down; one that went down elsewhere is
    // not held here.
    if (stroke == Stroke::Repeat)
        return;
    // A press without its release before: the release went where the window did not see it.
    if (const auto held = find(key); held != m_held.end())
        m_held.erase(held);
    m_held.push_back({ key, place, kind, true });
}

void WindowCore::KeyPressDone()
{
    m_pressing.reset();
    for (const FieldId field : std::exchange(m_afterPress, {})) {
        if (unanswered(field))
            reactNow(field);
    }
}

void WindowCore::KeyUp(Key key, Stroke stroke, std::uint16_t keyCode)
{
    // Only the last release of a held key counts.
    if (stroke == Stroke::Repeat)
        return;
    const auto found = find(key);
    if (found == m_held.end())
        return; // went down elsewhere, or its release was given up for lost
    const Held held = *found;
    m_held.erase(found);
    std::uint16_t key16 = keyCode;
    FormKeyUp(key16);
    if (held.reacts && held.place)
        reactNow(*held.place);
}

void WindowCore::FocusMovedByTab()
{
    if (!m_pressing)
        return;
    const auto moved = find(m_pressing->key);
    if (moved == m_held.end())
        return;
    moved->reacts = false;
    for (Held& held : m_held) {
        if (held.kind == KeyKind::Modifier)
            held.reacts = false;
    }
}

void WindowCore::TextChanged(FieldId field)
{
    unanswered(field) = true;
    if (m_pressing) {
        const auto key = find(m_pressing->key);
        if (key != m_held.end() && key->place == field && key->reacts)
            return; // the key's release answers it
        if (std::find(m_afterPress.begin(), m_afterPress.end(), field) == m_afterPress.end())
            m_afterPress.push_back(field);
        return;
    }
    wait(field, true);
    askCallBack();
}

void WindowCore::KeyboardLost()
{
    giveUpHeldKeys();
    if (!m_waiting.empty())
        askCallBack();
}

void WindowCore::BoxClosed()
{
    m_boxOpen = false;
    if (!m_waiting.empty())
        askCallBack();
}

void WindowCore::Due()
{
    m_callBackAsked = false;
    // Called again from within the loop of a box that a waiting reaction opened: the loop below
    // goes on once that box has closed.
    if (m_draining)
        return;
    m_draining = true;
    while (!m_boxOpen && !m_waiting.empty()) {
        const Waiting next = m_waiting.front();
        m_waiting.pop_front();
        if (!next.onlyIfUnanswered || unanswered(next.field))
            runReaction(next.field);
    }
    m_draining = false;
}

void WindowCore::giveUpHeldKeys()
{
    for (const Held& held : m_held) {
        if (held.place && unanswered(*held.place))
            wait(*held.place, true);
    }
    m_held.clear();
}

void WindowCore::wait(FieldId field, bool onlyIfUnanswered)
{
    const auto waiting = std::find_if(
        m_waiting.begin(), m_waiting.end(), [field](const Waiting& w) { return w.field == field; });
    if (waiting == m_waiting.end())
        m_waiting.push_back({ field, onlyIfUnanswered });
    else
        waiting->onlyIfUnanswered = waiting->onlyIfUnanswered && onlyIfUnanswered;
}

void WindowCore::askCallBack()
{
    if (m_callBackAsked)
        return;
    m_callBackAsked = true;
    m_host.CallBackLater();
}

void WindowCore::reactNow(FieldId field)
{
    if (m_boxOpen) {
        wait(field, false);
        return;
    }
    runReaction(field);
}

void WindowCore::runReaction(FieldId field)
{
    // The reaction reads the field's whole text: it answers every change made so far.
    unanswered(field) = false;
    try {
        m_calculator.React(field);
    } catch (const Exception& e) {
        m_host.Ran(field);
        fail(e);
        return;
    }
    m_host.Ran(field);
}

void WindowCore::FormKeyUp(std::uint16_t& key)
{
    if (key == kKeyEscape)
        m_host.Terminate();
    m_host.Ran(std::nullopt);
}

void WindowCore::fail(const Exception& error)
{
    m_boxOpen = true;
    // The keys held now come up in the box, which takes the keyboard as it opens.
    giveUpHeldKeys();
    m_host.ShowErrorBox(error);
}

} // namespace tavrelo
