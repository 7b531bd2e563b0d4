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
#include "ui/rule/reaction_rule.h"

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
    // The release of a key that went down in this window, before the reaction of the field where
    // it went down (ReactionRule says which releases count): Esc (27) asks the application to end.
    // The key code is left as it is, so the field's reaction still runs.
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

    // The toolkit's events in the words of the reaction rule (ui/rule/reaction_rule.h), and the
    // rule's decisions carried out. A key is known by where it is sent: the field that has the
    // focus, or the window itself when none of its fields has.
    bool isKeyPlace(const QObject* watched) const;
    void keyPressed(QObject* place, const QKeyEvent& event);
    void keyReleased(const QKeyEvent& event);
    // Runs what the rule decided: FormKeyUp with the released key's code, each field's reaction,
    // each through the application's guard and followed by the spoken results; a reaction asked
    // to wait is called back once the present event has returned.
    void carryOut(const ReactionRule::Decision& decision, quint16 key = 0,
        Qt::KeyboardModifiers shift = Qt::NoModifier);
    template <typename Work> void runGuarded(Work&& work);
    // Whether the window that has the focus now is one of the program's own: the error box, or a
    // field's context menu.
    static bool ownWindowActive();
    // A physical key: its scan code, which "$" and the "4" on the same key share. Key events that a
    // program makes up carry none; their key stands in.
    static ReactionRule::Key KeyOf(const QKeyEvent& event);

    Application& m_application;
    int m_pixelsPerInch = 0;
    int m_measuredTextHeight = 0;
    bool m_activated = false;
    ReactionRule m_rule;
    SpokenResults m_spokenResults { *this };
};

} // namespace tavrelo
