#include "form_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace tavrelo {

RecordingApplication::RecordingApplication()
    : Application(QCoreApplication::applicationFilePath())
{
}

void RecordingApplication::terminate()
{
    TerminateCall call;
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        call.focusedFieldText = edit->text();
    if (form)
        call.fieldTexts = FieldTexts(*form);
    terminateCalls.push_back(call);
}

QStringList FieldTexts(const TForm1& form)
{
    return { form.EditEckenanzahl->text(), form.EditEckWinkel->text(), form.EditGehrungsWinkel->text(),
        form.EditLaengendifferenz->text(), form.EditFriesbreite->text() };
}

Form1Fixture::Form1Fixture(int pixelsPerInch, bool waitForActivation)
{
    m_form = std::make_unique<TForm1>(m_application, pixelsPerInch);
    m_application.form = m_form.get();
    m_application.showMainWindow(*m_form);
    if (waitForActivation) {
        m_form->activateWindow();
        if (!QTest::qWaitForWindowActive(m_form.get()))
            qFatal("the main window did not become active");
    }
}

Form1Fixture::~Form1Fixture()
{
    m_application.form = nullptr;
}

namespace {

QWidget* KeyTarget()
{
    // After an error box the window system gives the window its focus back a moment later.
    if (!QApplication::focusWidget())
        (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        qFatal("no widget to send a key to");
    return target;
}

} // namespace

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyPress(KeyTarget(), key, modifiers);
}

void ReleaseKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyRelease(KeyTarget(), key, modifiers);
}

void TapKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    PressKey(key, modifiers);
    ReleaseKey(key, modifiers);
}

void TypeText(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = KeyTarget();
        QTest::keyPress(target, c.toLatin1());
        QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : target, c.toLatin1());
    }
}

void TypeCharacters(const QString& text)
{
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const bool named = (upper >= QLatin1Char('0') && upper <= QLatin1Char('9'))
            || (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z')) || c == QLatin1Char(',')
            || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(' ');
        const Qt::Key key = named ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(KeyTarget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(KeyTarget(), &release);
    }
}

void WaitUntil(const std::function<bool()>& condition)
{
    (void)QTest::qWaitFor(condition, 5000);
}

QPoint BehindTheText(const Edit* field)
{
    return QPoint(field->width() - 4, field->height() / 2);
}

QMenu* OpenContextMenu(Edit* field)
{
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(4, field->height() / 2),
        field->mapToGlobal(QPoint(4, field->height() / 2)));
    QApplication::sendEvent(field, &open);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

bool AnotherWindowActiveAndBack(QWidget& window)
{
    QWidget other;
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

bool TriggerMenuAction(Edit* field, const QString& actionName)
{
    QMenu* menu = OpenContextMenu(field);
    if (!menu)
        qFatal("the field's context menu did not open");
    // Found by its text in the language the toolkit speaks now, its shortcut left aside.
    const QString wanted = QCoreApplication::translate("QLineEdit", qPrintable(actionName));
    QAction* action = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text().section(QLatin1Char('\t'), 0, 0) == wanted)
            action = a;
    }
    if (!action)
        qFatal("the field's context menu has no action %s", qPrintable(wanted));
    if (!action->isEnabled())
        qFatal("the context menu's action %s is disabled", qPrintable(actionName));
    // A user's click comes once the menu is on screen, after the window system's notices of it
    // (the menu took the keyboard) have arrived. Closed before they arrive, the menu leaves them
    // to come afterwards, and Qt 6.8 then reports no window of the program active at all, as if
    // another program had the keyboard (6.4 makes the closed menu the active window instead).
    // A key held as the menu opened reacts meanwhile (the menu takes its release); an error box
    // of that reaction closes the menu, and there is nothing left to click.
    const QPointer<QMenu> stillOpen = menu;
    const bool exposed = QTest::qWaitFor(
        [&stillOpen] {
            return !stillOpen || (stillOpen->windowHandle() && stillOpen->windowHandle()->isExposed());
        },
        5000);
    if (!stillOpen)
        return false;
    if (!exposed)
        qFatal("the field's context menu did not come on screen");
    // A click on the item: the menu closes, then the action does its work.
    menu->close();
    action->trigger();
    return true;
}

int DropBehindTheText(Edit* field, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at = BehindTheText(field);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    const int index = Edit::CharacterIndex(field->text(), field->cursorPosition());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    GoOnAfterTheEvent();
    return index;
}

bool EditWithoutKey(Edit* field, NonKeyEdit way, const QString& text)
{
    bool made = true;
    switch (way) {
    case NonKeyEdit::Commit: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
        break;
    }
    case NonKeyEdit::Drop:
        DropBehindTheText(field, text);
        break;
    case NonKeyEdit::MenuPaste:
        QGuiApplication::clipboard()->setText(text);
        made = TriggerMenuAction(field, QStringLiteral("&Paste"));
        break;
    case NonKeyEdit::MenuCut:
        made = TriggerMenuAction(field, QStringLiteral("Cu&t"));
        break;
    case NonKeyEdit::MenuDelete:
        made = TriggerMenuAction(field, QStringLiteral("Delete"));
        break;
    case NonKeyEdit::MiddleButton:
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(field, Qt::MiddleButton, Qt::NoModifier, BehindTheText(field));
        break;
    }
    GoOnAfterTheEvent();
    return made;
}

void GoOnAfterTheEvent()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

MessageBoxCatcher::MessageBoxCatcher(CloseBy closeBy)
    : m_closeBy(closeBy)
{
    qApp->installEventFilter(this);
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QStringList MessageBoxCatcher::texts() const
{
    QStringList texts;
    for (const Seen& box : seen)
        texts << box.text;
    return texts;
}

bool MessageBoxCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            Seen s;
            s.title = box->windowTitle();
            s.text = box->text();
            s.icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                s.buttons.push_back(box->standardButton(b));
            s.modality = box->windowModality();
            s.owner = box->parentWidget();
            s.form1Visible = false;
            s.othersOpen = 0;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String("Form1") && w->isVisible())
                    s.form1Visible = true;
                if (w != box && w->isVisible() && qobject_cast<QMessageBox*>(w))
                    ++s.othersOpen;
            }
            seen.push_back(s);
            // Closing must wait until the box's own modal loop runs.
            QPointer<QMessageBox> guarded(box);
            QTimer::singleShot(0, this, [this, guarded] {
                if (guarded)
                    closeBox(guarded);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void MessageBoxCatcher::closeBox(QMessageBox* box)
{
    switch (m_closeBy) {
    case CloseBy::OkButton:
        box->button(QMessageBox::Ok)->click();
        break;
    case CloseBy::EscapeKey:
        // The press closes the box; its release is left to the test, which sends it where the
        // window system would: to the window that is active again.
        QTest::keyPress(box, Qt::Key_Escape);
        break;
    case CloseBy::EnterKey:
        QTest::keyPress(box, Qt::Key_Return);
        break;
    }
}

} // namespace tavrelo
