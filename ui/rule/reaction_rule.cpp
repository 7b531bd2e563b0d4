#include "ui/rule/reaction_rule.h"

#include <algorithm>
#include <utility>

namespace tavrelo {

namespace {

void AddOnce(std::vector<FieldId>& fields, FieldId field)
{
    if (std::find(fields.begin(), fields.end(), field) == fields.end())
        fields.push_back(field);
}

} // namespace

std::vector<ReactionRule::Held>::iterator ReactionRule::find(Key key)
{
    return std::find_if(m_held.begin(), m_held.end(), [key](const Held& held) { return held.key == key; });
}

void ReactionRule::KeyDown(Key key, std::optional<FieldId> place, KeyKind kind, Stroke stroke)
{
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

ReactionRule::Decision ReactionRule::KeyPressDone()
{
    m_pressing.reset();
    return now({ false, std::exchange(m_afterPress, {}), false });
}

ReactionRule::Decision ReactionRule::KeyUp(Key key, Stroke stroke)
{
    // Only the last release of a held key counts.
    if (stroke == Stroke::Repeat)
        return {};
    const auto found = find(key);
    if (found == m_held.end())
        return {}; // went down elsewhere, or its release was given up for lost
    const Held held = *found;
    m_held.erase(found);
    Decision decision { true, {}, false };
    if (held.reacts && held.place)
        decision.reactions.push_back(*held.place);
    return now(std::move(decision));
}

void ReactionRule::FocusMovedByTab()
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

ReactionRule::Decision ReactionRule::TextChanged(FieldId field)
{
    if (!m_pressing)
        return queue({ field });
    const auto key = find(m_pressing->key);
    if (key != m_held.end() && key->place == field && key->reacts)
        return {}; // the key's release runs the reaction
    AddOnce(m_afterPress, field);
    return {};
}

std::vector<FieldId> ReactionRule::releaseAll(Modifiers modifiers)
{
    std::vector<FieldId> fields;
    for (const Held& held : m_held) {
        if (held.reacts && held.place && (held.kind == KeyKind::Typing || modifiers == Modifiers::React))
            AddOnce(fields, *held.place);
    }
    m_held.clear();
    return fields;
}

ReactionRule::Decision ReactionRule::WindowLostKeyboard()
{
    return queue(releaseAll(Modifiers::ReactNowhere));
}

ReactionRule::Decision ReactionRule::MenuOpened()
{
    return queue(releaseAll(Modifiers::ReactNowhere));
}

void ReactionRule::BoxOpened()
{
    for (FieldId field : releaseAll(Modifiers::React))
        AddOnce(m_lostToBox, field);
}

ReactionRule::Decision ReactionRule::BoxClosed()
{
    return now({ false, std::exchange(m_lostToBox, {}), false });
}

ReactionRule::Decision ReactionRule::Due()
{
    m_callBackAsked = false;
    return now({ false, std::exchange(m_queued, {}), false });
}

ReactionRule::Decision ReactionRule::queue(const std::vector<FieldId>& fields)
{
    for (FieldId field : fields)
        AddOnce(m_queued, field);
    Decision decision;
    decision.callBack = !m_queued.empty() && !m_callBackAsked;
    m_callBackAsked = m_callBackAsked || decision.callBack;
    return decision;
}

ReactionRule::Decision ReactionRule::now(Decision decision)
{
    // A reaction reads its field's whole text: it covers the changes still waiting in that field.
    for (FieldId field : decision.reactions)
        std::erase(m_queued, field);
    return decision;
}

} // namespace tavrelo
