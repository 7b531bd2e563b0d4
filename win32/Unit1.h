#pragma once
// The main window on Windows: thirteen controls laid out for the screen, and the translation of the
// window system's messages into the window core's calls (core/window_core.h), which holds the
// calculator and decides what runs; the window shows what the core asks for.
#include "calc/fields.h"
#include "core/window_core.h"
#include "core/window_host.h"
#include "ui/layout.h"
#include "win32/dib_image.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string>

namespace tavrelo::win32 {

class TForm1;

// The five fields as the calculator sees them, over the window's edit controls.
class FormFields : public Fields {
public:
    explicit FormFields(TForm1& form)
        : m_form(form)
    {
    }
    std::string GetFieldText(FieldId field) const override;
    void SetFieldText(FieldId field, std::string_view text) override;
    int GetFieldCaret(FieldId field) const override;
    void SetFieldCaret(FieldId field, int index) override;
    void SelectFieldChars(FieldId field, int count) override;

private:
    TForm1& m_form;
};

// The window class's name, by which a test finds the window from outside.
inline constexpr wchar_t kForm1ClassName[] = L"TForm1";
// A control's id: its place in the stored layout (layout::kForm1Controls), from 100 on, clear of the
// dialog manager's IDOK and IDCANCEL.
inline constexpr int kFirstControlId = 100;

class TForm1 : public WindowHost {
public:
    TForm1(HINSTANCE instance, int showCommand);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Runs the window until Esc or closing ends it; the program's exit code.
    int Run();

    HWND Handle = nullptr;
    // The controls. The window owns them.
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    HWND Imagegehrung = nullptr;
    HWND Label4 = nullptr;
    HWND Label5 = nullptr;
    HWND Label6 = nullptr;
    HWND Label7 = nullptr;
    HWND EditEckenanzahl = nullptr;
    HWND EditEckWinkel = nullptr;
    HWND EditGehrungsWinkel = nullptr;
    HWND EditLaengendifferenz = nullptr;
    HWND EditFriesbreite = nullptr;

    HWND edit(FieldId field) const;

    // Runs once, at the window's first activation: the focus goes into the miter field, whose
    // whole text is then selected.
    void FormActivate();

private:
    friend class FormFields;

    // What the window core asks of its window.
    void DrawGehrung(double gehrungsWinkel) override;
    void ShowErrorBox(const Exception& error) override;
    void CallBackLater() override;
    void Terminate() override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(
        HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK SketchProc(
        HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    // Places every control and sizes the window for a screen of dpi dots per inch.
    void layOut(UINT dpi);
    HWND& control(std::size_t index);
    std::optional<FieldId> fieldAt(HWND place) const;
    bool ours(HWND window) const;
    void keyMessage(const MSG& message, bool beforeDispatch);
    void paintSketch(const DRAWITEMSTRUCT& item);

    HINSTANCE m_instance;
    FormFields m_fields { *this };
    WindowCore m_core { m_fields, *this };
    DibSketchImage m_image;
    std::optional<double> m_drawnAngle;
    HFONT m_windowFont = nullptr;
    HFONT m_ownFont = nullptr;
    UINT m_dpi = 0;
    int m_measuredTextHeight = 0;
    bool m_activated = false;
    bool m_settingText = false;
    HWND m_lastFocus = nullptr;
    // Where the focus was as the present key went down: a Tab that moved it edited nothing.
    HWND m_focusBeforeKey = nullptr;
    std::wstring m_title;
};

} // namespace tavrelo::win32
