// Random use of the real window: key presses and releases in any order, Tabs, mouse clicks and
// typed texts, with every error box closed as it appears. Nothing may crash, no exception may
// leave the window's event handling, and the miter angle is never NaN.
#include "calc/locale_separator.h"
#include "form_fixture.h"

#include <QApplication>
#include <QTest>

#include <array>
#include <cmath>
#include <random>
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
            } else { // the next error box closed another way, or a selection made with the mouse
                static const std::array<MessageBoxCatcher::CloseBy, 3> ways
                    = { MessageBoxCatcher::CloseBy::OkButton, MessageBoxCatcher::CloseBy::EscapeKey,
                          MessageBoxCatcher::CloseBy::EnterKey };
                fixture.boxes().setCloseBy(ways[pick(3)]);
                if (auto* field = qobject_cast<Edit*>(QApplication::focusWidget()))
                    field->setSelection(0, int(pick(std::size_t(field->text().size()) + 1)));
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

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
