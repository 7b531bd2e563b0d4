#pragma once
// The main window: thirteen controls laid out for the screen, and the translation of the toolkit's
// events into the window core's (core/window_core.h), which holds the calculator and decides what
// runs; the window shows what the core asks for.
#include "calc/calculator.h"
#include "calc/fields.h"
#include "core/window_core.h"
#include "core/window_host.h"
#include "ui/caption.h"
#include "ui/form_accessibility.h"
#include "ui/platform/application.h"
#include "ui/platform/edit.h"
#include "ui/platform/image.h"
#include "ui/platform/keyboard_loss.h"
#include "ui/platform/label.h"

#include <QWidget>

#include <optional>

class QCloseEvent;
class QKeyEvent;

namespace tavrelo {

class TForm1;

// The five fields as the calculator sees them, over the window's edit controls.
class FormFields : public Fields {
public:
    explicit FormFields(const TForm1& form)
        : m_form(form)
    {
    }
    std::string GetFieldText(FieldId field) const override;
    void SetFieldText(FieldId field, std::string_view text) override;
    int GetFieldCaret(FieldId field) const override;
    void SetFieldCaret(FieldId field, int index) override;
    void SelectFieldChars(FieldId field, int count) override;

private:
    const TForm1& m_form;
};

class TForm1 : public QWidget, public WindowHost {
    Q_OBJECT

public:
    // Lays the window out for a screen of pixelsPerInch (0: the screen's own logical resolution)
    // and puts in the start values. A failure in the start values is reported by the application's
    // error box before the window is shown; the window is complete all the same.
    explicit TForm1(Application& application, int pixelsPerInch = 0);

    // The controls, in the order they are created. The window owns them; each is kept here as it is
    // made from its row of the layout table (ui/layout.h).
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

    // The edit control of a field.
    Edit* edit(FieldId field) const;

    // The resolution the layout was scaled for, and the measured height of "0" in the window font.
    int pixelsPerInch() const { return m_pixelsPerInch; }
    int measuredTextHeight() const { return m_measuredTextHeight; }

    // Runs once, at the window's first activation: the focus goes into the miter field, whose
    // whole text is then selected.
    void FormActivate();

    // What a screen reader hears of the window beyond its fields; it keeps the controls'
    // descriptions for their accessible interfaces.
    SpokenResults& spokenResults() { return m_spokenResults; }

private:
    FormFields m_fields { *this };
    WindowCore m_core { m_fields, *this };

public:
    // The calculator's state, as the window carries it: the current miter angle and its fallback.
    const double& GehrungsWinkelWert = m_core.calculator().GehrungsWinkelWert;
    const double& GehrungsWinkelGueltig = m_core.calculator().GehrungsWinkelGueltig;

protected:
    bool event(QEvent* event) override;
    // Closing the window (its close button, the window menu, Alt+F4, the desktop) asks the
    // application to end, as Esc does.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the window core asks of its window.
    void DrawGehrung(double gehrungsWinkel) override;
    void ShowErrorBox(const Exception& error) override;
    void CallBackLater() override;
    void Terminate() override;
    void Ran(std::optional<FieldId> reaction) override;

    std::optional<FieldId> fieldAt(const QObject* place) const;
    void createControls();

    // The toolkit's key events in the core's words. A key is known by where it is sent: the field
    // that has the focus, or the window itself when none of its fields has.
    bool isKeyPlace(const QObject* watched) const;
    void keyPressed(QObject* place, const QKeyEvent& event);
    void keyReleased(const QKeyEvent& event);
    // A physical key: its scan code, which "$" and the "4" on the same key share. Key events that a
    // program makes up carry none; their key stands in.
    static WindowCore::Key KeyOf(const QKeyEvent& event);

    Application& m_application;
    int m_pixelsPerInch = 0;
    int m_measuredTextHeight = 0;
    bool m_activated = false;
    SpokenResults m_spokenResults { *this };
    // The window system's own word that another window took the keyboard, however briefly.
    KeyboardLossWatch m_keyboardLoss { *this, [this] { m_core.KeyboardLost(); } };
};

} // namespace tavrelo
