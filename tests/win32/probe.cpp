// Looks at the running window from outside, as another program on the desktop would: the fields'
// texts, selections and the focus, the error box, the controls' places and their names for
// assistive tools. Waits only on states, each wait bounded.
//
//   tavrelo-probe wait TIMEOUT_MS CONDITION...   every condition holds (exit 0) or the state is
//                                                printed at the timeout (exit 1)
//   tavrelo-probe state                          the state, one "key=value" a line
//   tavrelo-probe layout DPI                     each control's place; exit 1 when one is off
//   tavrelo-probe center NAME                    a control's middle on the screen, "X Y"
//   tavrelo-probe settings-changed SECTION       WM_SETTINGCHANGE for SECTION to every window, as
//                                                the control panel sends it (Wine sends none)
// Conditions are "key=value" lines of the state: EditEckWinkel=120,0, focus=EditFriesbreite,
// selection=0:4, boxes=1, box.title=Tavrelo, box.text=..., name.EditEckWinkel=Eckwinkel.
#include "ui/layout.h"
#include "win32/Unit1.h"
#include "win32/text.h"

#include <oleacc.h>
#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace tavrelo;
using namespace tavrelo::win32;

namespace {

void Print(const std::string& line)
{
    DWORD written = 0;
    const std::string text = line + "\n";
    WriteFile(
        GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

HWND Form()
{
    return FindWindowW(kForm1ClassName, nullptr);
}

HWND Control(HWND form, std::string_view name)
{
    for (std::size_t i = 0; i < layout::kForm1Controls.size(); ++i) {
        if (layout::kForm1Controls[i].name == name)
            return GetDlgItem(form, kFirstControlId + static_cast<int>(i));
    }
    return nullptr;
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    const auto copied = static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    text.resize(copied);
    return text;
}

std::string NameOf(HWND form, HWND window)
{
    if (window == nullptr)
        return "none";
    if (window == form)
        return "Form1";
    for (const layout::ControlLayout& c : layout::kForm1Controls) {
        if (Control(form, c.name) == window)
            return std::string(c.name);
    }
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    return "other:" + Narrow(className);
}

struct Boxes {
    DWORD thread;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectBox(HWND window, LPARAM data)
{
    auto& boxes = *reinterpret_cast<Boxes*>(data);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring_view(className) == L"#32770" && IsWindowVisible(window)
        && GetWindowThreadProcessId(window, nullptr) == boxes.thread)
        boxes.found.push_back(window);
    return TRUE;
}

std::string AccessibleText(HWND window, bool description)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
            reinterpret_cast<void**>(&accessible))))
        return "(no object)";
    VARIANT self {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    const HRESULT result
        = description ? accessible->get_accDescription(self, &text) : accessible->get_accName(self, &text);
    std::string answer = "(none)";
    if (result == S_OK && text != nullptr)
        answer = Narrow(text);
    SysFreeString(text);
    accessible->Release();
    return answer;
}

std::map<std::string, std::string> State()
{
    std::map<std::string, std::string> state;
    const HWND form = Form();
    if (form == nullptr) {
        state["window"] = "none";
        return state;
    }
    state["window"] = IsWindowVisible(form) ? "shown" : "hidden";
    for (std::string_view field : layout::kTabOrder) {
        const HWND edit = Control(form, field);
        state[std::string(field)] = Narrow(WindowText(edit));
        state["name." + std::string(field)] = AccessibleText(edit, false);
    }
    const HWND sketch = Control(form, "Imagegehrung");
    state["name.Imagegehrung"] = AccessibleText(sketch, false);
    state["description.Imagegehrung"] = AccessibleText(sketch, true);
    const DWORD thread = GetWindowThreadProcessId(form, nullptr);
    GUITHREADINFO info {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(thread, &info);
    state["focus"] = NameOf(form, info.hwndFocus);
    if (info.hwndFocus != nullptr && GetParent(info.hwndFocus) == form) {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(
            info.hwndFocus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        state["selection"] = std::to_string(start) + ":" + std::to_string(end);
    }
    Boxes boxes { thread, {} };
    EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&boxes));
    state["boxes"] = std::to_string(boxes.found.size());
    if (!boxes.found.empty()) {
        const HWND box = boxes.found.front();
        state["box.title"] = Narrow(WindowText(box));
        state["box.owner"] = NameOf(form, GetWindow(box, GW_OWNER));
        // The message is the box's static text (id 0xFFFF); the icon is a static without text.
        state["box.text"] = Narrow(WindowText(GetDlgItem(box, 0xFFFF)));
    }
    return state;
}

void PrintState(const std::map<std::string, std::string>& state)
{
    for (const auto& [key, value] : state)
        Print(key + "=" + value);
}

bool Holds(const std::map<std::string, std::string>& state, const std::vector<std::string>& conditions)
{
    for (const std::string& condition : conditions) {
        const std::size_t equals = condition.find('=');
        const auto found = state.find(condition.substr(0, equals));
        if (found == state.end() || found->second != condition.substr(equals + 1))
            return false;
    }
    return true;
}

int Wait(DWORD timeout, const std::vector<std::string>& conditions)
{
    const ULONGLONG end = GetTickCount64() + timeout;
    for (;;) {
        const auto state = State();
        if (Holds(state, conditions))
            return 0;
        if (GetTickCount64() >= end) {
            Print("timed out waiting for:");
            for (const std::string& condition : conditions)
                Print("  " + condition);
            PrintState(state);
            return 1;
        }
        Sleep(20);
    }
}

RECT ClientPlace(HWND form, HWND control)
{
    RECT r {};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The layout as the window made it, read back from outside: the height of text in the window font
// is a caption's height in that font (Label5 follows the window's font), every control stands at
// its stored place scaled by it, captions end before the field to their right, and the client area
// just encloses the controls.
int Layout(int pixelsPerInch)
{
    const HWND form = Form();
    if (form == nullptr) {
        Print("no window");
        return 1;
    }
    RECT client {};
    GetClientRect(form, &client);
    const RECT reference = ClientPlace(form, Control(form, "Label5"));
    const int measured = reference.bottom - reference.top;
    Print("dpi=" + std::to_string(GetDpiForWindow(form)));
    Print("measured=" + std::to_string(measured));
    Print("client=" + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    int faults = 0;
    // The font follows the screen: a face's line is at least its character height and, for the
    // faces a desktop offers, at most a quarter more; a font left at another resolution's size
    // falls outside.
    const int character = layout::WindowFontPixelHeight(pixelsPerInch);
    if (measured < character || measured * 4 > character * 5) {
        Print("the window font is not made for " + std::to_string(pixelsPerInch) + " dpi");
        ++faults;
    }
    std::vector<layout::Rect> placed;
    for (const layout::ControlLayout& c : layout::kForm1Controls) {
        const RECT r = ClientPlace(form, Control(form, c.name));
        placed.push_back({ r.left, r.top, r.right - r.left, r.bottom - r.top });
        const layout::Rect expected = layout::ScaleRect(c.bounds, measured);
        std::string line = std::string(c.name) + " " + std::to_string(r.left) + "," + std::to_string(r.top)
            + " " + std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
        const bool sized = c.kind != layout::ControlKind::Label;
        if (r.left != expected.left || r.top != expected.top
            || (sized && (r.right != expected.right() || r.bottom != expected.bottom()))) {
            line += " NOT AT " + std::to_string(expected.left) + "," + std::to_string(expected.top);
            ++faults;
        }
        if (c.kind == layout::ControlKind::Label) {
            for (std::string_view field : layout::kTabOrder) {
                const RECT e = ClientPlace(form, Control(form, field));
                if (e.left >= r.left && e.top < r.bottom && r.top < e.bottom && r.right > e.left) {
                    line += " RUNS INTO " + std::string(field);
                    ++faults;
                }
            }
        }
        Print(line);
    }
    const layout::Rect enclosing = layout::EnclosingClientArea(placed);
    if (enclosing.width != client.right || enclosing.height != client.bottom) {
        Print("the client area does not just enclose the controls: " + std::to_string(enclosing.width) + "x"
            + std::to_string(enclosing.height));
        ++faults;
    }
    return faults == 0 ? 0 : 1;
}

int PrintCenter(std::string_view name)
{
    const HWND form = Form();
    const HWND control = form != nullptr ? Control(form, name) : nullptr;
    if (control == nullptr) {
        Print("no control " + std::string(name));
        return 1;
    }
    RECT r {};
    GetWindowRect(control, &r);
    Print(std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(Narrow(argv[i]));
    if (args.empty())
        return 2;
    // Places and resolutions as the window's own screen has them.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    CoInitialize(nullptr);
    int status = 2;
    if (args[0] == "state") {
        PrintState(State());
        status = 0;
    } else if (args[0] == "wait" && args.size() >= 2) {
        status = Wait(static_cast<DWORD>(std::strtoul(args[1].c_str(), nullptr, 10)),
            std::vector<std::string>(args.begin() + 2, args.end()));
    } else if (args[0] == "layout" && args.size() == 2) {
        status = Layout(std::atoi(args[1].c_str()));
    } else if (args[0] == "center" && args.size() == 2) {
        status = PrintCenter(args[1]);
    } else if (args[0] == "settings-changed" && args.size() == 2) {
        const std::wstring section = Widen(args[1]);
        DWORD_PTR result = 0;
        status = SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                     reinterpret_cast<LPARAM>(section.c_str()), SMTO_ABORTIFHUNG, 5000, &result)
                != 0
            ? 0
            : 1;
    }
    CoUninitialize();
    return status;
}
