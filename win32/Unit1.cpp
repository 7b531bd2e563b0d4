#include "win32/Unit1.h"

#include "calc/calculator.h"
#include "calc/locale_separator.h"
#include "sketch/sketch.h"
#include "ui/sketch_text.h"
#include "win32/sketch_accessible.h"
#include "win32/text.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace tavrelo::win32 {

namespace {

// Posted to the window: the call back the core asked for, and the end of a key's press, which
// arrives after the characters the press made (TranslateMessage posted them first).
constexpr UINT kCallBack = WM_APP;
constexpr UINT kPressDone = WM_APP + 1;

constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

std::size_t IndexOf(std::string_view name)
{
    for (std::size_t i = 0; i < layout::kForm1Controls.size(); ++i) {
        if (layout::kForm1Controls[i].name == name)
            return i;
    }
    return layout::kForm1Controls.size();
}

// A character width of 0 leaves the face its own; a smaller one narrows it.
HFONT MakeFont(int pixelHeight, int characterWidth = 0)
{
    return CreateFontW(-pixelHeight, characterWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

SIZE TextExtent(HDC dc, HFONT font, std::wstring_view text)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE size {};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    return size;
}

bool SharesARow(const layout::Rect& a, const layout::Rect& b)
{
    return a.top < b.bottom() && b.top < a.bottom();
}

// Where a caption must end: at the nearest field to its right on its row, or else at the window's
// right edge, which the fields and the sketch area fix. In stored coordinates.
int CaptionLimit(const layout::ControlLayout& caption)
{
    int limit = 0;
    for (const layout::ControlLayout& c : layout::kForm1Controls) {
        if (c.kind != layout::ControlKind::Label)
            limit = std::max(limit, c.bounds.right());
    }
    for (const layout::ControlLayout& c : layout::kForm1Controls) {
        if (c.kind == layout::ControlKind::Edit && c.bounds.left >= caption.bounds.left
            && SharesARow(c.bounds, caption.bounds))
            limit = std::min(limit, c.bounds.left);
    }
    return limit;
}

struct WindowFonts {
    HFONT window = nullptr;
    HFONT own = nullptr;
    int measured = 0;
};

void Delete(WindowFonts& fonts)
{
    if (fonts.window != nullptr) {
        DeleteObject(fonts.window);
        DeleteObject(fonts.own);
    }
    fonts = {};
}

// The window font at a character height and width, its own copy for the scaled layout, and whether
// every caption then ends before the field to its right (or the window's edge).
bool MakeFonts(HDC dc, int height, int width, WindowFonts& fonts)
{
    Delete(fonts);
    fonts.window = MakeFont(height, width);
    fonts.measured = static_cast<int>(TextExtent(dc, fonts.window, L"0").cy);
    const int ownHeight = layout::OwnFontPixelHeight(fonts.measured);
    fonts.own = MakeFont(ownHeight, width == 0 ? 0 : layout::MulDiv(width, ownHeight, height));
    for (const layout::ControlLayout& c : layout::kForm1Controls) {
        if (c.kind != layout::ControlKind::Label)
            continue;
        const HFONT font = c.font == layout::FontSource::OwnCopy ? fonts.own : fonts.window;
        const layout::Rect placed = layout::ScaleRect(c.bounds, fonts.measured);
        const int limit = layout::MulDiv(CaptionLimit(c), fonts.measured, layout::kStoredTextHeight);
        if (placed.left + TextExtent(dc, font, Widen(c.caption)).cx > limit)
            return false;
    }
    return true;
}

// The window font for the screen: the stored face at the stored character height scaled to the
// screen, and the layout scaled by the height of "0" in it. The face the system gives for it may be
// wider than the stored one: then, height by height down to three quarters, the face is first
// narrowed (to three quarters of its width at most, the widest that fits), and made smaller only
// when that is not enough.
WindowFonts ChooseFonts(HDC dc, UINT dpi)
{
    const int stored = layout::WindowFontPixelHeight(static_cast<int>(dpi));
    const int smallest = (stored * 3 + 3) / 4;
    WindowFonts fonts;
    for (int height = stored; height >= smallest; --height) {
        if (MakeFonts(dc, height, 0, fonts))
            return fonts;
        TEXTMETRICW metrics {};
        const HGDIOBJ previous = SelectObject(dc, fonts.window);
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        int low = (metrics.tmAveCharWidth * 3 + 3) / 4;
        int high = metrics.tmAveCharWidth;
        if (!MakeFonts(dc, height, low, fonts))
            continue;
        while (high - low > 1) {
            const int middle = low + (high - low) / 2;
            if (MakeFonts(dc, height, middle, fonts))
                low = middle;
            else
                high = middle;
        }
        MakeFonts(dc, height, low, fonts);
        return fonts;
    }
    MakeFonts(dc, smallest, 0, fonts);
    return fonts;
}

// The order the controls are made in, which is their order on the screen from bottom to top and
// the order Tab follows: each field right after its caption, so that an assistive tool names the
// field by the caption in front of it; the other captions and the sketch after them.
std::vector<std::size_t> CreationOrder()
{
    std::vector<std::size_t> order;
    for (std::string_view field : layout::kTabOrder) {
        for (const layout::LabelFor& pair : layout::kEditLabels) {
            if (pair.edit == field)
                order.push_back(IndexOf(pair.label));
        }
        order.push_back(IndexOf(field));
    }
    for (std::size_t i = 0; i < layout::kForm1Controls.size(); ++i) {
        if (std::find(order.begin(), order.end(), i) == order.end())
            order.push_back(i);
    }
    return order;
}

} // namespace

TForm1::TForm1(HINSTANCE instance, int showCommand)
    : m_instance(instance)
    , m_image([this] {
        RECT r {};
        GetClientRect(Imagegehrung, &r);
        return SIZE { r.right - r.left, r.bottom - r.top };
    })
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    m_title = ApplicationTitle(path);

    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kForm1ClassName;
    RegisterClassExW(&windowClass);

    ReadLocaleDecimalSeparator();
    Handle = CreateWindowExW(kFormExStyle, kForm1ClassName, Form1Caption().c_str(), kFormStyle,
        layout::kFrameLeft, layout::kFrameTop, 100, 100, nullptr, nullptr, instance, this);
    createControls();
    layOut(GetDpiForWindow(Handle));
    m_core.Create();
    ShowWindow(Handle, showCommand);
    UpdateWindow(Handle);
}

TForm1::~TForm1()
{
    if (Handle != nullptr)
        DestroyWindow(Handle);
    if (m_windowFont != nullptr) {
        DeleteObject(m_windowFont);
        DeleteObject(m_ownFont);
    }
}

HWND& TForm1::control(std::size_t index)
{
    const std::array<HWND*, 13> members
        = { &Label1, &Label2, &Label3, &Imagegehrung, &Label4, &Label5, &Label6, &Label7, &EditEckenanzahl,
              &EditEckWinkel, &EditGehrungsWinkel, &EditLaengendifferenz, &EditFriesbreite };
    return *members[index];
}

void TForm1::createControls()
{
    for (const std::size_t i : CreationOrder()) {
        const layout::ControlLayout& c = layout::kForm1Controls[i];
        const auto id = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kFirstControlId + static_cast<int>(i)));
        HWND made = nullptr;
        switch (c.kind) {
        case layout::ControlKind::Label:
            made = CreateWindowExW(0, L"STATIC", Widen(c.caption).c_str(),
                WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, Handle, id, m_instance, nullptr);
            break;
        case layout::ControlKind::Edit: {
            DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
            if (c.readOnly)
                style |= ES_READONLY;
            made = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", Widen(c.caption).c_str(), style, 0, 0, 0, 0,
                Handle, id, m_instance, nullptr);
            SetWindowSubclass(made, EditProc, 1, reinterpret_cast<DWORD_PTR>(this));
            break;
        }
        case layout::ControlKind::Image:
            // Owner-drawn: the window copies the sketch's bitmap into it. Its text is its name for
            // assistive tools.
            made = CreateWindowExW(0, L"STATIC", Widen(kSketchAccessibleName).c_str(),
                WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, 0, 0, 0, Handle, id, m_instance, nullptr);
            SetWindowSubclass(made, SketchProc, 2, reinterpret_cast<DWORD_PTR>(this));
            break;
        }
        control(i) = made;
    }
}

void TForm1::layOut(UINT dpi)
{
    m_dpi = dpi;
    HDC dc = GetDC(Handle);
    const WindowFonts fonts = ChooseFonts(dc, dpi);
    if (m_windowFont != nullptr) {
        DeleteObject(m_windowFont);
        DeleteObject(m_ownFont);
    }
    m_windowFont = fonts.window;
    m_ownFont = fonts.own;
    m_measuredTextHeight = fonts.measured;

    std::vector<layout::Rect> placed;
    for (std::size_t i = 0; i < layout::kForm1Controls.size(); ++i) {
        const layout::ControlLayout& c = layout::kForm1Controls[i];
        const HFONT font = c.font == layout::FontSource::OwnCopy ? m_ownFont : m_windowFont;
        layout::Rect bounds = layout::ScaleRect(c.bounds, m_measuredTextHeight);
        if (c.kind == layout::ControlKind::Label) {
            // A caption is as large as its text, from its stored top left corner.
            const SIZE text = TextExtent(dc, font, Widen(c.caption));
            bounds.width = static_cast<int>(text.cx);
            bounds.height = static_cast<int>(text.cy);
        }
        SendMessageW(control(i), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowPos(control(i), nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
            SWP_NOZORDER | SWP_NOACTIVATE);
        placed.push_back(bounds);
    }
    ReleaseDC(Handle, dc);

    // The client area just encloses the controls.
    const layout::Rect client = layout::EnclosingClientArea(placed);
    RECT frame { 0, 0, client.width, client.height };
    AdjustWindowRectExForDpi(&frame, kFormStyle, FALSE, kFormExStyle, dpi);
    SetWindowPos(Handle, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The sketch in the new size, should there be one already.
    if (m_image.Made()) {
        m_image.Discard();
        if (m_drawnAngle)
            DrawGehrung(*m_drawnAngle);
    }
    InvalidateRect(Handle, nullptr, TRUE);
}

int TForm1::Run()
{
    MSG message {};
    BOOL got = FALSE;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return 1;
        keyMessage(message, true);
        if (!IsDialogMessageW(Handle, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        keyMessage(message, false);
    }
    return static_cast<int>(message.wParam);
}

void TForm1::keyMessage(const MSG& message, bool beforeDispatch)
{
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    if (!(down || up) || !ours(message.hwnd))
        return;
    // A physical key: its scan code with the extended-key bit, the same going down and coming up.
    const auto key
        = static_cast<WindowCore::Key>((static_cast<std::uint64_t>(message.lParam) >> 16) & 0x1FFu);
    if (down && beforeDispatch) {
        const WPARAM vk = message.wParam;
        const bool modifier
            = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_LWIN || vk == VK_RWIN;
        const bool repeat = (static_cast<std::uint64_t>(message.lParam) & (1u << 30)) != 0;
        m_core.KeyDown(key, fieldAt(message.hwnd),
            modifier ? WindowCore::KeyKind::Modifier : WindowCore::KeyKind::Typing,
            repeat ? WindowCore::Stroke::Repeat : WindowCore::Stroke::First);
        m_focusBeforeKey = GetFocus();
    } else if (down) {
        // The dialog manager moved the focus while the Tab press was delivered.
        const HWND focus = GetFocus();
        if (message.wParam == VK_TAB && focus != m_focusBeforeKey && fieldAt(focus))
            m_core.FocusMovedByTab();
        PostMessageW(Handle, kPressDone, 0, 0);
    } else if (!beforeDispatch) {
        m_core.KeyUp(
            key, WindowCore::Stroke::First, message.wParam == VK_ESCAPE ? WindowCore::kKeyEscape : 0);
    }
}

bool TForm1::ours(HWND window) const
{
    return window != nullptr && (window == Handle || IsChild(Handle, window));
}

void TForm1::FormActivate()
{
    SetFocus(EditGehrungsWinkel);
    SendMessageW(EditGehrungsWinkel, EM_SETSEL, 0, -1);
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->Handle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->Handle != window)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT TForm1::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            m_core.KeyboardLost();
        } else if (HIWORD(wParam) == 0) {
            // A top-level window activated again takes the focus itself: it goes back to the
            // field that had it.
            if (!m_activated) {
                m_activated = true;
                FormActivate();
            } else if (m_lastFocus != nullptr) {
                SetFocus(m_lastFocus);
            }
        }
        return 0;
    case WM_ACTIVATEAPP:
        if (!wParam)
            m_core.KeyboardLost();
        break;
    case WM_ENTERMENULOOP:
        m_core.KeyboardLost();
        break;
    case WM_COMMAND:
        // The dialog manager's IDOK and IDCANCEL for Enter and Esc mean nothing here: Esc ends
        // the program as it comes up.
        if (HIWORD(wParam) == EN_CHANGE && !m_settingText) {
            if (const std::optional<FieldId> field = fieldAt(reinterpret_cast<HWND>(lParam)))
                m_core.TextChanged(*field);
        }
        return 0;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.hwndItem == Imagegehrung) {
            paintSketch(item);
            return TRUE;
        }
        break;
    }
    case WM_SETTINGCHANGE:
        ReadLocaleDecimalSeparator();
        break;
    case WM_DPICHANGED: {
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(
            Handle, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        layOut(HIWORD(wParam));
        return 0;
    }
    case kCallBack:
        m_core.Due();
        return 0;
    case kPressDone:
        m_core.KeyPressDone();
        return 0;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Handle, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::EditProc(
    HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<TForm1*>(data);
    switch (message) {
    case WM_SETFOCUS:
        self->m_lastFocus = window;
        break;
    case WM_KILLFOCUS:
        // The keyboard went to another program, or to a window of no field of ours.
        if (!self->ours(reinterpret_cast<HWND>(wParam)))
            self->m_core.KeyboardLost();
        break;
    case WM_CONTEXTMENU:
        // The field's menu takes the keyboard as it opens.
        self->m_core.KeyboardLost();
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, EditProc, 1);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::SketchProc(
    HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    const auto* self = reinterpret_cast<const TForm1*>(data);
    switch (message) {
    case WM_GETOBJECT: {
        // Described as the sketch it shows, once there is one.
        std::wstring description;
        if (self->m_drawnAngle)
            description = Widen(SketchDescriptionText(FormatGehrungsWinkel(*self->m_drawnAngle)));
        if (const LRESULT answer = AnswerSketchObject(window, wParam, lParam, description))
            return answer;
        break;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, SketchProc, 2);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void TForm1::paintSketch(const DRAWITEMSTRUCT& item)
{
    // Nothing of its own before the first drawing: the window's background.
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    if (!m_image.Made())
        return;
    const SIZE size = m_image.BitmapSize();
    BitBlt(item.hDC, 0, 0, size.cx, size.cy, m_image.Dc(), 0, 0, SRCCOPY);
}

void TForm1::DrawGehrung(double gehrungsWinkel)
{
    tavrelo::DrawGehrung(m_image, gehrungsWinkel);
    m_drawnAngle = gehrungsWinkel;
    InvalidateRect(Imagegehrung, nullptr, FALSE);
}

void TForm1::ShowErrorBox(const Exception& error)
{
    const HWND focus = ours(GetFocus()) && fieldAt(GetFocus()) ? GetFocus() : m_lastFocus;
    MessageBoxW(Handle, ErrorBoxText(error.Message()).c_str(), m_title.c_str(), MB_OK | MB_ICONERROR);
    if (focus != nullptr)
        SetFocus(focus);
    m_core.BoxClosed();
}

void TForm1::CallBackLater()
{
    PostMessageW(Handle, kCallBack, 0, 0);
}

void TForm1::Terminate()
{
    PostQuitMessage(0);
}

HWND TForm1::edit(FieldId field) const
{
    switch (field) {
    case FieldId::Eckenanzahl:
        return EditEckenanzahl;
    case FieldId::EckWinkel:
        return EditEckWinkel;
    case FieldId::GehrungsWinkel:
        return EditGehrungsWinkel;
    case FieldId::Laengendifferenz:
        return EditLaengendifferenz;
    case FieldId::Friesbreite:
        return EditFriesbreite;
    }
    return nullptr;
}

std::optional<FieldId> TForm1::fieldAt(HWND place) const
{
    for (FieldId field : kAllFields) {
        if (place != nullptr && edit(field) == place)
            return field;
    }
    return std::nullopt;
}

namespace {

std::wstring EditText(HWND edit)
{
    const auto length = static_cast<std::size_t>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    const auto copied = static_cast<std::size_t>(
        SendMessageW(edit, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min(copied, length));
    return text;
}

int SelectionStart(HWND edit)
{
    DWORD start = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
}

} // namespace

std::string FormFields::GetFieldText(FieldId field) const
{
    return Narrow(EditText(m_form.edit(field)));
}

void FormFields::SetFieldText(FieldId field, std::string_view text)
{
    if (GetFieldText(field) == text)
        return;
    const HWND edit = m_form.edit(field);
    // The program's own change is no change by the user.
    m_form.m_settingText = true;
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(text).c_str()));
    m_form.m_settingText = false;
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

int FormFields::GetFieldCaret(FieldId field) const
{
    const HWND edit = m_form.edit(field);
    return CharacterIndex(EditText(edit), SelectionStart(edit));
}

void FormFields::SetFieldCaret(FieldId field, int index)
{
    const HWND edit = m_form.edit(field);
    const auto position = static_cast<WPARAM>(Utf16Position(EditText(edit), index));
    SendMessageW(edit, EM_SETSEL, position, static_cast<LPARAM>(position));
}

void FormFields::SelectFieldChars(FieldId field, int count)
{
    const HWND edit = m_form.edit(field);
    const std::wstring text = EditText(edit);
    const int start = CharacterIndex(text, SelectionStart(edit));
    const int end = start + std::clamp(count, 0, CharacterIndex(text, static_cast<int>(text.size())) - start);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(Utf16Position(text, start)),
        static_cast<LPARAM>(Utf16Position(text, end)));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

} // namespace tavrelo::win32
