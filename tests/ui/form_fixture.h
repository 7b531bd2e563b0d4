#pragma once
// What the window tests share: an application object that records instead of ending the test
// run, a fresh main window shown and activated, real key events sent where the toolkit would
// send them, and a catcher for the modal error box.
#include "calc/locale_separator.h"
#include "common/bits.h" // values are compared by their bits, never within a tolerance
#include "ui/Unit1.h"

#include <QMessageBox>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

class QMenu;

namespace tavrelo {

// Asking the program to end is recorded, together with the miter field's text at that moment, so
// a test can tell whether the field's reaction ran before or after.
class RecordingApplication : public Application {
public:
    RecordingApplication();
    void terminate() override;

    struct TerminateCall {
        QString focusedFieldText; // the focused field's text when the end was asked for
        QStringList fieldTexts; // all five fields then, in tab order
    };
    std::vector<TerminateCall> terminateCalls;
    TForm1* form = nullptr;
};

// The texts of the five fields, in tab order.
QStringList FieldTexts(const TForm1& form);

// Real key events go to the widget that has the focus at that moment, as the window system sends
// them: a Tab pressed in one field comes up in the next one.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void ReleaseKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TapKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character pressed and released in turn in the focused field.
void TypeText(const QString& text);
// The same for any characters, "⁵" and "½" too: a key the toolkit names where there is one, else
// a key it does not know, carrying the character.
void TypeCharacters(const QString& text);

// Text put into a field with no key going down in it, as the toolkit delivers each way: the
// commit of an input method or of the compose key, a drop, the field's context menu, and the
// middle button pasting the selection (only where the window system keeps one). The ways that put
// text in at the caret replace a selection; a drop and the middle button put it where the mouse
// is, here behind the field's last character.
enum class NonKeyEdit { Commit, Drop, MenuPaste, MenuCut, MenuDelete, MiddleButton };
// False where the menu was gone before its item could be clicked: a key held as it opened reacted
// then, and that reaction's error box closed it.
bool EditWithoutKey(Edit* field, NonKeyEdit way, const QString& text = QString());
// The calls the window queued while the last event was handled run, as the event loop would run
// them next: a reaction to a change made without a key waits for its event to return. The edits
// above end with it.
void GoOnAfterTheEvent();
// Lets events run until the condition holds, five seconds at most, as the window system's answers
// come a moment later; the test then checks it, with its own message. (Qt's retrying checks
// narrow their timeout from a long to an int on newer releases, which the warnings do not allow.)
void WaitUntil(const std::function<bool()>& condition);
// A point inside the field behind its last character.
QPoint BehindTheText(const Edit* field);
// Text dragged from another program and dropped behind the field's last character: the field sees
// it enter, move and drop. Gives the character index where the drop puts it, which is where the
// dragged text's caret shows as it moves over the field.
int DropBehindTheText(Edit* field, const QString& text);
// The action of the field's own context menu with the toolkit's untranslated text for it ("&Paste",
// "Cu&t", "Delete", ...), triggered as a click on it triggers it: the menu closes, the action runs.
bool TriggerMenuAction(Edit* field, const QString& actionName);
// A right click on the field: the press does nothing there, the menu opens on the context-menu
// event. The menu now open, or null.
QMenu* OpenContextMenu(Edit* field);
// Another window of the desktop takes the activation, as another program would, and the window
// gets it back. Whether both happened.
bool AnotherWindowActiveAndBack(QWidget& window);

// Watches for message boxes while it lives. Each box is recorded as it appears and then closed
// from inside its own modal loop: by its OK button, or by a key pressed in the box.
class MessageBoxCatcher : public QObject {
public:
    enum class CloseBy { OkButton, EscapeKey, EnterKey };
    explicit MessageBoxCatcher(CloseBy closeBy = CloseBy::OkButton);
    ~MessageBoxCatcher() override;

    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
        Qt::WindowModality modality;
        bool form1Visible; // whether the main window was on screen while the box was
        const QWidget* owner; // the box's parent; only compared, the box is gone afterwards
        int othersOpen; // message boxes still on screen as this one came: a box over a box
    };
    std::vector<Seen> seen;
    // The texts of the boxes seen, in the order they came.
    QStringList texts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeBox(QMessageBox* box);
    CloseBy m_closeBy;

public:
    void setCloseBy(CloseBy closeBy) { m_closeBy = closeBy; }
};

// A fresh main window, shown and active; the start values are in place and FormActivate has run.
// Every message box that opens while it lives, from the start values on, is recorded and closed.
class Form1Fixture {
public:
    explicit Form1Fixture(int pixelsPerInch = 0, bool waitForActivation = true);
    ~Form1Fixture();

    TForm1& form() { return *m_form; }
    RecordingApplication& application() { return m_application; }
    MessageBoxCatcher& boxes() { return m_boxes; }

private:
    MessageBoxCatcher m_boxes;
    RecordingApplication m_application;
    std::unique_ptr<TForm1> m_form;
};

} // namespace tavrelo
