// Random use of the real window: key presses and releases in any order, Tabs, mouse clicks and
// typed texts, with every error box closed as it appears. Nothing may crash, no exception may
// leave the window's event handling, and the miter angle is never NaN.
// And the window against the calculator: the same random keys, overlapping as in fast typing, and
// now and then text put in without a key (an input method's commit, the context menu's paste, a
// drop), go to the window and, as text edits and reactions, to a calculator over fields in memory;
// after every event both must show the same.
#include "calc/calculator.h"
#include "calc/errors.h"
#include "calc/locale_separator.h"
#include "calc/memory_fields.h"
#include "form_fixture.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace tavrelo;

namespace {

constexpr int kKeyEvents = 24000;
constexpr std::uint64_t kSeed = 20240611;

const std::array<Qt::Key, 30> kKeys = {
    Qt::Key_0,
    Qt::Key_1,
    Qt::Key_2,
    Qt::Key_3,
    Qt::Key_4,
    Qt::Key_5,
    Qt::Key_6,
    Qt::Key_7,
    Qt::Key_8,
    Qt::Key_9,
    Qt::Key_Comma,
    Qt::Key_Period,
    Qt::Key_Minus,
    Qt::Key_Plus,
    Qt::Key_E,
    Qt::Key_A,
    Qt::Key_X,
    Qt::Key_Space,
    Qt::Key_Backspace,
    Qt::Key_Delete,
    Qt::Key_Left,
    Qt::Key_Right,
    Qt::Key_Home,
    Qt::Key_End,
    Qt::Key_Shift,
    Qt::Key_Control,
    Qt::Key_Return,
    Qt::Key_Escape,
    Qt::Key_Tab,
    Qt::Key_Up,
};

// Texts that reach every branch: numbers with comma or dot, exponents far out of range, signs,
// blanks, letters and nothing at all.
const std::array<const char*, 16> kTexts = {
    "6",
    "12",
    "1000000",
    "22,5",
    "1,5,0",
    "1e400",
    "1e-323",
    "-5",
    "0",
    "90",
    "90.0001",
    " ",
    "abc",
    "",
    "3",
    "1e4932",
};

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void randomUseOfTheWindow();
    void windowAgreesWithTheCalculator();
};

void MonkeyTest::randomUseOfTheWindow()
{
    SetLocaleDecimalSeparator(',');
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    const QList<Edit*> fields = { form.EditEckenanzahl, form.EditEckWinkel, form.EditGehrungsWinkel,
        form.EditLaengendifferenz, form.EditFriesbreite };
    const QSize imageSize = form.Imagegehrung->size();
    std::mt19937_64 rng(kSeed);
    const auto pick
        = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    std::vector<Qt::Key> held;
    int keyEvents = 0;
    int steps = 0;

    while (keyEvents < kKeyEvents) {
        ++steps;
        const std::size_t action = pick(100);
        try {
            if (action < 40) { // press a key, maybe keep it held
                const Qt::Key key = kKeys[pick(kKeys.size())];
                PressKey(key);
                ++keyEvents;
                if (pick(3) == 0) {
                    held.push_back(key);
                } else {
                    ReleaseKey(key);
                    ++keyEvents;
                }
            } else if (action < 55 && !held.empty()) { // release a held key, wherever the focus is now
                const std::size_t i = pick(held.size());
                ReleaseKey(held[i]);
                held.erase(held.begin() + std::ptrdiff_t(i));
                ++keyEvents;
            } else if (action < 65) { // Tab, Shift+Tab or Ctrl+Tab
                static const std::array<Qt::KeyboardModifiers, 3> modifiers
                    = { Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier };
                TapKey(Qt::Key_Tab, modifiers[pick(3)]);
                keyEvents += 2;
            } else if (action < 75) { // a click into a field, a caption or the sketch
                if (pick(4) == 0) {
                    QTest::mouseClick(form.Imagegehrung, Qt::LeftButton, Qt::NoModifier,
                        QPoint(int(pick(std::size_t(imageSize.width()))), 5));
                } else {
                    Edit* field = fields[qsizetype(pick(std::size_t(fields.size())))];
                    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier,
                        QPoint(2 + int(pick(std::size_t(field->width() - 4))), field->height() / 2));
                }
            } else if (action < 92) { // a text typed into the focused field
                const QString text = QString::fromLatin1(kTexts[pick(kTexts.size())]);
                TypeText(text);
                keyEvents += 2 * int(text.size());
            } else if (action < 96) { // a held key's repeats: ignored until it comes up
                const Qt::Key key = kKeys[pick(10)];
                PressKey(key);
                QKeyEvent repeatRelease(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(QApplication::focusWidget(), &repeatRelease);
                QKeyEvent repeatPress(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(QApplication::focusWidget(), &repeatPress);
                ReleaseKey(key);
                keyEvents += 4;
            } else if (action
                < 98) { // the next error box closed another way, or a selection made with the mouse
                static const std::array<MessageBoxCatcher::CloseBy, 3> ways
                    = { MessageBoxCatcher::CloseBy::OkButton, MessageBoxCatcher::CloseBy::EscapeKey,
                          MessageBoxCatcher::CloseBy::EnterKey };
                fixture.boxes().setCloseBy(ways[pick(3)]);
                if (auto* field = qobject_cast<Edit*>(QApplication::focusWidget()))
                    field->setSelection(0, int(pick(std::size_t(field->text().size()) + 1)));
            } else { // a text put into a field without a key, maybe while keys are held
                static const std::array<NonKeyEdit, 5> ways = { NonKeyEdit::Commit, NonKeyEdit::Drop,
                    NonKeyEdit::MenuPaste, NonKeyEdit::MenuCut, NonKeyEdit::MenuDelete };
                auto* field = qobject_cast<Edit*>(QApplication::focusWidget());
                const NonKeyEdit way = ways[pick(ways.size())];
                const QString text = QString::fromLatin1(kTexts[pick(kTexts.size())]);
                // The menu offers cut and delete only for a selection and paste only for a text,
                // and no input method serves a read-only field.
                const bool offered = way == NonKeyEdit::MenuCut || way == NonKeyEdit::MenuDelete
                    ? field && field->hasSelectedText()
                    : way != NonKeyEdit::MenuPaste || !text.isEmpty();
                if (field && !field->isReadOnly() && offered)
                    EditWithoutKey(field, way, text);
            }
        } catch (...) {
            QFAIL(qPrintable(QStringLiteral("an exception left the window at step %1").arg(steps)));
        }
        if (std::isnan(form.GehrungsWinkelWert) || std::isnan(form.GehrungsWinkelGueltig))
            QFAIL(qPrintable(QStringLiteral("the miter angle became NaN at step %1").arg(steps)));
        // After an error box the window gets its focus back a moment later.
        if (!QApplication::focusWidget())
            (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
        if (QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() != &form)
            QFAIL(qPrintable(
                QStringLiteral("the focus left the window at step %1 (action %2, active window %3)")
                    .arg(steps)
                    .arg(action)
                    .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                      : QStringLiteral("none"))));
    }
    for (Qt::Key key : held)
        ReleaseKey(key);

    QVERIFY(form.isVisible());
    QCOMPARE(form.Imagegehrung->size(), imageSize);
    QVERIFY(form.Imagegehrung->picture().isNull() || form.Imagegehrung->picture().size() == imageSize);
    // The run went through the error box and the Esc key many times.
    QVERIFY(fixture.boxes().seen.size() > 100);
    QVERIFY(fixture.application().terminateCalls.size() > 100);
    qInfo("%d steps, %d key events, %zu error boxes", steps, keyEvents, fixture.boxes().seen.size());
}

namespace {

// The keys fed to both sides. A is Ctrl+A while Ctrl is held, else the letter; Tab goes backwards
// while Shift is held and stays put while Ctrl is. Kept small: only what the model below knows.
enum class K {
    D0,
    D1,
    D2,
    D3,
    D4,
    D5,
    D6,
    D7,
    D8,
    D9,
    Comma,
    Period,
    Minus,
    E,
    X,
    Space,
    Emoji,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Tab,
    Shift,
    Control,
    A,
    Return,
    Escape
};

struct KeyInfo {
    Qt::Key qtKey;
    const char* text; // what the key types (UTF-8); nullptr for a key that types nothing
    int weight; // how often it is picked
};

const std::map<K, KeyInfo> kKeyInfo = {
    { K::D0, { Qt::Key_0, "0", 6 } },
    { K::D1, { Qt::Key_1, "1", 6 } },
    { K::D2, { Qt::Key_2, "2", 4 } },
    { K::D3, { Qt::Key_3, "3", 4 } },
    { K::D4, { Qt::Key_4, "4", 4 } },
    { K::D5, { Qt::Key_5, "5", 4 } },
    { K::D6, { Qt::Key_6, "6", 4 } },
    { K::D7, { Qt::Key_7, "7", 3 } },
    { K::D8, { Qt::Key_8, "8", 3 } },
    { K::D9, { Qt::Key_9, "9", 3 } },
    { K::Comma, { Qt::Key_Comma, ",", 4 } },
    { K::Period, { Qt::Key_Period, ".", 3 } },
    { K::Minus, { Qt::Key_Minus, "-", 1 } },
    { K::E, { Qt::Key_E, "e", 1 } },
    { K::X, { Qt::Key_X, "x", 1 } },
    { K::Space, { Qt::Key_Space, " ", 1 } },
    // Beyond the Basic Multilingual Plane: one character, two UTF-16 units in the toolkit.
    { K::Emoji, { Qt::Key_unknown, "\xF0\x9F\x99\x82", 1 } },
    { K::Backspace, { Qt::Key_Backspace, nullptr, 5 } },
    { K::Delete, { Qt::Key_Delete, nullptr, 2 } },
    { K::Left, { Qt::Key_Left, nullptr, 3 } },
    { K::Right, { Qt::Key_Right, nullptr, 2 } },
    { K::Home, { Qt::Key_Home, nullptr, 2 } },
    { K::End, { Qt::Key_End, nullptr, 2 } },
    { K::Tab, { Qt::Key_Tab, nullptr, 10 } },
    { K::Shift, { Qt::Key_Shift, nullptr, 4 } },
    { K::Control, { Qt::Key_Control, nullptr, 3 } },
    { K::A, { Qt::Key_A, "a", 3 } },
    { K::Return, { Qt::Key_Return, nullptr, 1 } },
    { K::Escape, { Qt::Key_Escape, nullptr, 1 } },
};

// The byte offset of character index i in a UTF-8 text.
std::size_t ByteOffset(const std::string& text, int i)
{
    std::size_t at = 0;
    for (int seen = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0u) != 0x80u && seen++ == i)
            return at;
    }
    return text.size();
}

// The window as the calculator sees it: five fields in memory, which field has the focus, and
// for each key held where it went down. Text edits follow the single-line edit control, for the
// keys above only; releases run the reactions the window runs.
class WindowModel {
public:
    WindowModel()
    {
        calculator.FormCreate();
        SelectAll(m_focus);
    }

    InMemoryFields fields;
    MiterCalculator calculator { fields };
    std::vector<std::string> errors; // box texts, in order
    int terminations = 0;

    FieldId focus() const { return m_focus; }

    // The modifiers held (Ctrl, Shift) go with the key event, only where they change what the key
    // does: Ctrl+A, Ctrl+Tab, Shift+Tab.
    void press(K key, Qt::KeyboardModifiers modifiers)
    {
        const bool modifier = key == K::Shift || key == K::Control;
        m_down[key] = Down { m_focus, modifier, true, ++m_presses };
        const KeyInfo& info = kKeyInfo.at(key);
        if (key == K::Tab) {
            if (modifiers & Qt::ControlModifier)
                return; // Ctrl+Tab stays
            // The field left keeps its caret where the selection ended.
            const FieldState& left = fields.State(m_focus);
            fields.Select(m_focus, left.selStart + left.selLength, 0);
            const std::size_t step = (modifiers & Qt::ShiftModifier) ? 4 : 1;
            m_focus = kAllFields[(static_cast<std::size_t>(m_focus) + step) % kAllFields.size()];
            SelectAll(m_focus);
            // Tab moved the focus: neither it nor the Shift held with it typed anything.
            for (auto& [k, down] : m_down) {
                if (k == K::Tab || down.modifier)
                    down.reacts = false;
            }
            return;
        }
        if (key == K::A && (modifiers & Qt::ControlModifier)) {
            SelectAll(m_focus);
            return;
        }
        const FieldState state = fields.State(m_focus);
        const int length = CharacterCount(state.text);
        const int start = state.selStart;
        const int end = state.selStart + state.selLength;
        const bool editable = m_focus != FieldId::Laengendifferenz;
        switch (key) {
        case K::Backspace:
            if (editable && end > start)
                Replace(start, end, "");
            else if (editable && start > 0)
                Replace(start - 1, start, "");
            return;
        case K::Delete:
            if (editable && end > start)
                Replace(start, end, "");
            else if (editable && start < length)
                Replace(start, start + 1, "");
            return;
        // An arrow moves the caret, which stands at the selection's end here, and drops the
        // selection.
        case K::Left:
            fields.Select(m_focus, std::max(end - 1, 0), 0);
            return;
        case K::Right:
            fields.Select(m_focus, std::min(end + 1, length), 0);
            return;
        case K::Home:
            fields.Select(m_focus, 0, 0);
            return;
        case K::End:
            fields.Select(m_focus, length, 0);
            return;
        default:
            if (info.text && editable)
                Replace(start, end, info.text);
            return;
        }
    }

    // Text put in without a key: at the focused field's selection (an input method's commit, the
    // context menu's paste), or dropped at a character index of any field, whose selection the
    // drag drops, the focus staying where it is. The field's reaction runs once, at once; the
    // read-only field takes nothing.
    void commit(const std::string& text)
    {
        if (m_focus == FieldId::Laengendifferenz)
            return;
        const FieldState state = fields.State(m_focus);
        Replace(m_focus, state.selStart, state.selStart + state.selLength, text);
        react(m_focus);
    }

    // The context menu's paste: the menu takes the keyboard as it opens, so the keys held then
    // never come up here. Each field where a held key made a change not yet answered reacts once
    // as the menu opens; an error box then closes the menu before its paste is clicked. Otherwise
    // the pasted field reacts after the paste. Whether the paste was made.
    bool menuPaste(const std::string& text)
    {
        if (m_focus == FieldId::Laengendifferenz)
            return false;
        const std::size_t boxes = errors.size();
        lostHeldKeys();
        if (errors.size() != boxes)
            return false;
        const FieldState state = fields.State(m_focus);
        Replace(m_focus, state.selStart, state.selStart + state.selLength, text);
        react(m_focus);
        return true;
    }

    void drop(FieldId field, int at, const std::string& text)
    {
        if (field == FieldId::Laengendifferenz)
            return;
        Replace(field, at, at, text);
        react(field);
    }

    void release(K key)
    {
        const auto found = m_down.find(key);
        if (found == m_down.end())
            return; // went down elsewhere
        const Down down = found->second;
        m_down.erase(found);
        if (key == K::Escape)
            ++terminations;
        if (!down.reacts)
            return;
        react(down.field);
    }

private:
    struct Down {
        FieldId field;
        bool modifier;
        bool reacts;
        int order; // the how-manieth press
    };

    // The keys held are gone to another window: in the order they went down, each field where one
    // of them is held and whose text has a change no reaction has answered yet reacts once.
    void lostHeldKeys()
    {
        std::vector<std::pair<int, FieldId>> byOrder;
        for (const auto& [k, down] : m_down)
            byOrder.emplace_back(down.order, down.field);
        m_down.clear();
        std::sort(byOrder.begin(), byOrder.end());
        for (const auto& [order, field] : byOrder) {
            if (m_unanswered[static_cast<std::size_t>(field)])
                react(field);
        }
    }

    // A reaction answers its field's changes so far. A failure's box takes the releases of the
    // keys held as it opens.
    void react(FieldId field)
    {
        m_unanswered[static_cast<std::size_t>(field)] = false;
        try {
            calculator.React(field);
        } catch (const Exception& e) {
            errors.push_back(ErrorBoxText(e.Message()).toStdString());
            lostHeldKeys();
        }
    }

    void SelectAll(FieldId field) { fields.Select(field, 0, CharacterCount(fields.GetFieldText(field))); }

    // The characters [from, to) of the focused field replaced, the caret behind the new text: an
    // edit to answer, even one that leaves the text as it was (a "-" typed over a selected "-").
    void Replace(int from, int to, const std::string& with) { Replace(m_focus, from, to, with); }
    void Replace(FieldId field, int from, int to, const std::string& with)
    {
        const std::string text = fields.GetFieldText(field);
        const std::size_t a = ByteOffset(text, from);
        const std::size_t b = ByteOffset(text, to);
        m_unanswered[static_cast<std::size_t>(field)] = true;
        fields.Type(field, text.substr(0, a) + with + text.substr(b));
        fields.Select(field, from + CharacterCount(with), 0);
    }

    FieldId m_focus = FieldId::GehrungsWinkel;
    std::map<K, Down> m_down;
    std::array<bool, kAllFields.size()> m_unanswered {};
    int m_presses = 0;
};

Edit* EditOf(TForm1& form, FieldId field)
{
    return form.findChild<Edit*>(
        QString::fromUtf8(FieldName(field).data(), qsizetype(FieldName(field).size())));
}

// The key event the window system delivers for the key, to the widget that has the focus.
void SendKey(bool down, K key, Qt::KeyboardModifiers modifiers)
{
    if (!QApplication::focusWidget())
        (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QVERIFY(target);
    const KeyInfo& info = kKeyInfo.at(key);
    const QString text
        = info.text && !(modifiers & Qt::ControlModifier) ? QString::fromUtf8(info.text) : QString();
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, info.qtKey, modifiers, text);
    QApplication::sendEvent(target, &event);
}

// Texts the non-key edits put in: numbers, what is no number, a character beyond the Basic
// Multilingual Plane.
const std::array<const char*, 7> kPutTexts = { "6", "12", "22,5", ",5", "x", "0", "\xF0\x9F\x99\x82" };

// What differs between the window and the model, or an empty text.
QString Difference(TForm1& form, const WindowModel& model, std::size_t boxesSeen,
    const MessageBoxCatcher& boxes, std::size_t terminateCalls)
{
    QString out;
    for (FieldId field : kAllFields) {
        const std::string shown = EditOf(form, field)->fieldText();
        if (shown != model.fields.GetFieldText(field))
            out += QStringLiteral(" %1 \"%2\" (calculator \"%3\");")
                       .arg(QString::fromUtf8(FieldName(field).data(), qsizetype(FieldName(field).size())),
                           QString::fromStdString(shown),
                           QString::fromStdString(model.fields.GetFieldText(field)));
    }
    Edit* focused = qobject_cast<Edit*>(QApplication::focusWidget());
    if (focused != EditOf(form, model.focus())) {
        out += QStringLiteral(" focus in %1 (calculator %2);")
                   .arg(focused ? focused->objectName() : QStringLiteral("none"),
                       QString::fromUtf8(
                           FieldName(model.focus()).data(), qsizetype(FieldName(model.focus()).size())));
    } else {
        // The selection, in characters, as the calculator's field operations count them.
        const QString text = focused->text();
        const int start = focused->fieldCaret();
        const int end = Edit::CharacterIndex(text, focused->cursorPosition());
        const int length = focused->hasSelectedText() ? Edit::CharacterIndex(text, focused->selectionEnd())
                - Edit::CharacterIndex(text, focused->selectionStart())
                                                      : 0;
        const FieldState& state = model.fields.State(model.focus());
        if (start != state.selStart || length != state.selLength || end != state.selStart + state.selLength)
            out += QStringLiteral(" selection %1+%2 caret %3 (calculator %4+%5);")
                       .arg(start)
                       .arg(length)
                       .arg(end)
                       .arg(state.selStart)
                       .arg(state.selLength);
    }
    if (BitsOf(form.GehrungsWinkelWert) != BitsOf(model.calculator.GehrungsWinkelWert))
        out += QStringLiteral(" GehrungsWinkelWert %1 (calculator %2);")
                   .arg(form.GehrungsWinkelWert, 0, 'g', 17)
                   .arg(model.calculator.GehrungsWinkelWert, 0, 'g', 17);
    if (BitsOf(form.GehrungsWinkelGueltig) != BitsOf(model.calculator.GehrungsWinkelGueltig))
        out += QStringLiteral(" GehrungsWinkelGueltig %1 (calculator %2);")
                   .arg(form.GehrungsWinkelGueltig, 0, 'g', 17)
                   .arg(model.calculator.GehrungsWinkelGueltig, 0, 'g', 17);
    QStringList shownErrors;
    for (std::size_t i = boxesSeen; i < boxes.seen.size(); ++i)
        shownErrors << boxes.seen[i].text;
    QStringList modelErrors;
    for (std::size_t i = boxesSeen; i < model.errors.size(); ++i)
        modelErrors << QString::fromStdString(model.errors[i]);
    if (shownErrors != modelErrors)
        out += QStringLiteral(" error boxes [%1] (calculator [%2]);")
                   .arg(shownErrors.join(QStringLiteral(" | ")), modelErrors.join(QStringLiteral(" | ")));
    if (terminateCalls != std::size_t(model.terminations))
        out += QStringLiteral(" %1 requests to end (calculator %2);")
                   .arg(terminateCalls)
                   .arg(model.terminations);
    return out;
}

} // namespace

void MonkeyTest::windowAgreesWithTheCalculator()
{
    // TAVRELO_MONKEY_SEED repeats a reported run.
    std::uint64_t seed = 20250218;
    if (const char* given = std::getenv("TAVRELO_MONKEY_SEED"))
        seed = std::strtoull(given, nullptr, 10);
    constexpr int kEvents = 8000;
    qInfo("seed %llu, %d events", static_cast<unsigned long long>(seed), kEvents);

    SetLocaleDecimalSeparator(',');
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    WindowModel model;
    std::mt19937_64 rng(seed);
    std::vector<K> keys;
    std::vector<int> weights;
    for (const auto& [key, info] : kKeyInfo) {
        keys.push_back(key);
        weights.push_back(info.weight);
    }
    std::discrete_distribution<std::size_t> pickKey(weights.begin(), weights.end());
    std::vector<K> held; // in the order they went down
    QStringList recent; // the last events, for the failure report
    int overlaps = 0;

    QString start = Difference(form, model, 0, fixture.boxes(), 0);
    QVERIFY2(start.isEmpty(), qPrintable(QStringLiteral("at the start:") + start));
    int nonKeyEdits = 0;
    // After each event: what differs between the window and the model, the last events kept.
    const auto differenceAfter = [&](std::size_t boxesSeen) {
        if (recent.size() > 12)
            recent.removeFirst();
        // After an error box the window gets its focus back a moment later.
        if (!QApplication::focusWidget())
            (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
        return Difference(
            form, model, boxesSeen, fixture.boxes(), fixture.application().terminateCalls.size());
    };
    for (int event = 0; event < kEvents; ++event) {
        // Now and then text comes without a key, even while keys are held.
        if (std::uniform_int_distribution<int>(0, 99)(rng) < 4) {
            const std::string text
                = kPutTexts[std::uniform_int_distribution<std::size_t>(0, kPutTexts.size() - 1)(rng)];
            const QString qtext = QString::fromStdString(text);
            const int way = std::uniform_int_distribution<int>(0, 2)(rng);
            const std::size_t boxesSeen = fixture.boxes().seen.size();
            // After an error box the window is active again a moment later, with its focus.
            (void)QTest::qWaitFor(
                [&form] { return QApplication::activeWindow() == &form && QApplication::focusWidget(); },
                2000);
            Edit* focused = qobject_cast<Edit*>(QApplication::focusWidget());
            QVERIFY(focused);
            if (way == 0) {
                recent << QStringLiteral("commit \"%1\"").arg(qtext);
                // No input method serves a read-only field.
                if (focused->testAttribute(Qt::WA_InputMethodEnabled))
                    EditWithoutKey(focused, NonKeyEdit::Commit, qtext);
                model.commit(text);
            } else if (way == 1) {
                recent << QStringLiteral("menu paste \"%1\"").arg(qtext);
                // The read-only field's menu has no paste.
                const bool pasted = model.focus() != FieldId::Laengendifferenz
                    && EditWithoutKey(focused, NonKeyEdit::MenuPaste, qtext);
                if (model.menuPaste(text) != pasted)
                    QFAIL(qPrintable(
                        QStringLiteral("seed %1, event %2: the window %3 the paste\nlast events: %4")
                            .arg(seed)
                            .arg(event)
                            .arg(pasted ? QStringLiteral("made") : QStringLiteral("did not make"),
                                recent.join(QStringLiteral(", ")))));
            } else {
                const FieldId target
                    = kAllFields[std::uniform_int_distribution<std::size_t>(0, kAllFields.size() - 1)(rng)];
                recent << QStringLiteral("drop \"%1\" on %2")
                              .arg(qtext,
                                  QString::fromUtf8(
                                      FieldName(target).data(), qsizetype(FieldName(target).size())));
                const int at = DropBehindTheText(EditOf(form, target), qtext);
                model.drop(target, at, text);
            }
            ++nonKeyEdits;
            const QString difference = differenceAfter(boxesSeen);
            if (!difference.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1, event %2:%3\nlast events: %4")
                                     .arg(seed)
                                     .arg(event)
                                     .arg(difference, recent.join(QStringLiteral(", ")))));
            continue;
        }
        // Mostly a new key goes down while up to two others are still held (rollover); a held key
        // comes up in any order.
        const bool release
            = !held.empty() && (held.size() >= 3 || std::uniform_int_distribution<int>(0, 99)(rng) < 45);
        K key;
        bool down;
        if (release) {
            const std::size_t i = std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(rng);
            key = held[i];
            held.erase(held.begin() + std::ptrdiff_t(i));
            down = false;
        } else {
            do
                key = keys[pickKey(rng)];
            while (std::find(held.begin(), held.end(), key) != held.end());
            if (!held.empty())
                ++overlaps;
            held.push_back(key);
            down = true;
        }
        const auto isHeld = [&held](K k) { return std::find(held.begin(), held.end(), k) != held.end(); };
        Qt::KeyboardModifiers modifiers;
        if (key == K::Tab && isHeld(K::Shift))
            modifiers |= Qt::ShiftModifier;
        if ((key == K::Tab || key == K::A) && isHeld(K::Control))
            modifiers |= Qt::ControlModifier;
        recent << QStringLiteral("%1 %2%3")
                      .arg(down ? QStringLiteral("down") : QStringLiteral("up"))
                      .arg(QKeySequence(kKeyInfo.at(key).qtKey).toString())
                      .arg(
                          modifiers ? QStringLiteral(" (with modifiers %1)").arg(int(modifiers)) : QString());
        const std::size_t boxesSeen = fixture.boxes().seen.size();
        SendKey(down, key, modifiers);
        if (down)
            model.press(key, modifiers);
        else
            model.release(key);
        const QString difference = differenceAfter(boxesSeen);
        if (!difference.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, key event %2:%3\nlast events: %4")
                                 .arg(seed)
                                 .arg(event)
                                 .arg(difference, recent.join(QStringLiteral(", ")))));
    }
    // The run went where it should: keys overlapping, error boxes, and Esc.
    QVERIFY(overlaps > kEvents / 4);
    QVERIFY(!fixture.boxes().seen.empty());
    QVERIFY(model.terminations > 0);
    QVERIFY(nonKeyEdits > kEvents / 100);
    qInfo("%d overlapping presses, %d edits without a key, %zu error boxes, %d requests to end", overlaps,
        nonKeyEdits, fixture.boxes().seen.size(), model.terminations);
}

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
