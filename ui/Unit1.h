#pragma once
// The main window: thirteen controls laid out for the screen, the calculator's state, and the
// binding of key releases to the calculator's reactions.
#include "calc/calculator.h"
#include "calc/fields.h"
#include "ui/caption.h"
#include "ui/form_accessibility.h"
#include "ui/platform/application.h"
#include "ui/platform/edit.h"
#include "ui/platform/image.h"
#include "ui/platform/label.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class QCloseEvent;
class QKeyEvent;

namespace tavrelo {

class TForm1 : public QWidget, private Fields, public MiterCalculator {
    Q_OBJECT

public:
    // Lays the window out for a screen of pixelsPerInch (0: the screen's own logical resolution)
    // and puts in the start values. A failure in the start values is reported by the application's
    // error box before the window is shown; the window is complete all the same.
    explicit TForm1(Application& application, int pixelsPerInch = 0);

    // The controls, in the order they are created. The window owns them.
    Label* Label1 = nullptr;
    Label* Label2 = nullptr;
    Label* Label3 = nullptr;
    Image* Imagegehrung = nullptr;
    Label* Label4 = nullptr;
    Label* Label5 = nullptr;
    Label* Label6 = nullptr;
    Label* Label7 = nullptr;
    Edit* EditEckenanzahl = nullptr;
    Edit* EditEckWinkel = nullptr;
    Edit* EditGehrungsWinkel = nullptr;
    Edit* EditLaengendifferenz = nullptr;
    Edit* EditFriesbreite = nullptr;

    // The resolution the layout was scaled for, and the measured height of "0" in the window font.
    int pixelsPerInch() const { return m_pixelsPerInch; }
    int measuredTextHeight() const { return m_measuredTextHeight; }

    // Runs once, at the window's first activation: the focus goes into the miter field, whose
    // whole text is then selected.
    void FormActivate();
    // Every key release in the window, before the focused field's reaction: Esc (27) asks the
    // application to end. The key code is left as it is, so the field's reaction still runs.
    void FormKeyUp(quint16& key, Qt::KeyboardModifiers shift);

    // What a screen reader hears of the window beyond its fields; it keeps the controls'
    // descriptions for their accessible interfaces.
    SpokenResults& spokenResults() { return m_spokenResults; }

protected:
    bool event(QEvent* event) override;
    // Closing the window (its close button, the window menu, Alt+F4, the desktop) asks the
    // application to end, as Esc does.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DrawGehrung() override;

private:
    // Fields, over the five edit controls.
    std::string GetFieldText(FieldId field) const override;
    void SetFieldText(FieldId field, std::string_view text) override;
    int GetFieldCaret(FieldId field) const override;
    void SetFieldCaret(FieldId field, int index) override;
    void SelectFieldChars(FieldId field, int count) override;

    Edit* edit(FieldId field) const;
    std::optional<FieldId> fieldAt(const QObject* place) const;
    void createControls();

    // Where a key goes down: the field it is sent to, or the window when none of its fields has
    // the focus. A release counts only for a key that went down in this window; it runs the
    // reaction of the field where the key went down, wherever the focus is when it comes up, since
    // that is the field whose text the key edited. A key whose press moved the focus (Tab,
    // Shift+Tab), and the Shift held for it, edited nothing: their releases run no reaction.
    bool isKeyPlace(const QObject* watched) const;
    void keyPressed(QObject* place, const QKeyEvent& event);
    void keyPressDone();
    void keyReleased(const QKeyEvent& event);
    void focusMovedByKey();
    // A text the user changed in a field runs that field's reaction once, as its key release
    // would: at once for a paste with the mouse or the context menu, a drop, or a character that
    // an input method or the compose key committed (their key presses, if any, never reached the
    // field). A change made by a key press sent to the field waits for that key's release, when
    // the release will run the reaction; a key that went down elsewhere runs none, so its change
    // reacts at once.
    void textChangedByUser(Edit* field, bool byKeyPress);
    // Whether the window that has the focus now is one of the program's own: the error box, or a
    // field's context menu.
    static bool ownWindowActive();

    // A physical key: its scan code, which "$" and the "4" on the same key share. Key events that a
    // program makes up carry none; their key stands in.
    struct KeyId {
        quint32 scanCode = 0;
        int key = 0;
        static KeyId Of(const QKeyEvent& event);
        friend bool operator==(const KeyId&, const KeyId&) = default;
        friend size_t qHash(const KeyId& id, size_t seed = 0)
        {
            return qHashMulti(seed, id.scanCode, id.key);
        }
    };

    Application& m_application;
    int m_pixelsPerInch = 0;
    int m_measuredTextHeight = 0;
    bool m_activated = false;
    // For each key that is down: where it went down, and whether its release runs that field's
    // reaction. Forgotten when the window loses the focus to a window not its own (the error box
    // and a field's menu are): a key that comes up in another program never comes up here.
    struct KeyDown {
        QPointer<QObject> place;
        bool modifier = false; // Shift, Ctrl, Alt and the like
        bool reacts = true;
    };
    QHash<KeyId, KeyDown> m_keysDown;
    // The key whose press is being delivered, while it is: a focus change by Tab, and a change of
    // the text by a key, come from it.
    std::optional<KeyId> m_keyGoingDown;

    SpokenResults m_spokenResults { *this };
};

} // namespace tavrelo
