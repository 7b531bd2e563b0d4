#pragma once
// The main window's stored layout, as made for a screen of 120 dots per inch, and its scaling to
// the screen the window opens on. Plain data and arithmetic, so the scaling can be checked without
// a window.
#include <array>
#include <span>
#include <string_view>

namespace tavrelo::layout {

enum class ControlKind { Label, Edit, Image };

// Whether a control keeps a font of its own (a copy of the window font taken when the layout was
// stored) or follows the window's font.
enum class FontSource { OwnCopy, Window };

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct ControlLayout {
    std::string_view name; // also the Qt object name
    ControlKind kind;
    Rect bounds; // client coordinates at 120 dpi
    std::string_view caption; // label caption or the edit's text before the start values (UTF-8)
    FontSource font;
    bool readOnly = false;
};

inline constexpr int kStoredPixelsPerInch = 120;
inline constexpr int kStoredTextHeight = 20; // height of "0" in the window font at 120 dpi
inline constexpr int kStoredFontPixelHeight = 17;
inline constexpr int kFrameLeft = 320;
inline constexpr int kFrameTop = 125;

// The thirteen controls in the order they are created (later ones lie on top of earlier ones).
inline constexpr std::array<ControlLayout, 13> kForm1Controls = { {
    { "Label1", ControlKind::Label, { 0, 0, 129, 20 }, "Anzahl der Ecken", FontSource::OwnCopy },
    { "Label2", ControlKind::Label, { 40, 32, 74, 20 }, "Eckwinkel", FontSource::OwnCopy },
    { "Label3", ControlKind::Label, { 8, 64, 119, 20 }, "Gehrungswinkel", FontSource::OwnCopy },
    { "Imagegehrung", ControlKind::Image, { 0, 104, 640, 320 }, "", FontSource::Window },
    { "Label4", ControlKind::Label, { 224, 32, 120, 20 }, "Längendifferenz", FontSource::Window },
    { "Label5", ControlKind::Label, { 264, 0, 80, 20 }, "Friesbreite", FontSource::Window },
    { "Label6", ControlKind::Label, { 440, 32, 160, 20 }, "für einseitigen Schnitt", FontSource::Window },
    { "Label7", ControlKind::Label, { 232, 64, 346, 20 }, "Taschenrechner Formel:   LD = FB / tan ( GW )",
        FontSource::Window },
    { "EditEckenanzahl", ControlKind::Edit, { 136, 0, 81, 28 }, "Eckenanzahl", FontSource::OwnCopy },
    { "EditEckWinkel", ControlKind::Edit, { 136, 32, 81, 28 }, "EckWinkel", FontSource::OwnCopy },
    { "EditGehrungsWinkel", ControlKind::Edit, { 136, 64, 81, 28 }, "GehrungsWinkel", FontSource::OwnCopy },
    { "EditLaengendifferenz", ControlKind::Edit, { 352, 32, 81, 28 }, "Laengendifferenz", FontSource::Window,
        true },
    { "EditFriesbreite", ControlKind::Edit, { 352, 0, 81, 28 }, "Friesbreite", FontSource::Window },
} };

// Tab order: the three angle fields, the read-only result, the frieze width; Tab wraps around.
inline constexpr std::array<std::string_view, 5> kTabOrder
    = { "EditEckenanzahl", "EditEckWinkel", "EditGehrungsWinkel", "EditLaengendifferenz", "EditFriesbreite" };

// Each edit field's accessible name: the caption of the label in front of it.
struct LabelFor {
    std::string_view edit;
    std::string_view label;
};
inline constexpr std::array<LabelFor, 5> kEditLabels = { {
    { "EditEckenanzahl", "Label1" },
    { "EditEckWinkel", "Label2" },
    { "EditGehrungsWinkel", "Label3" },
    { "EditLaengendifferenz", "Label4" },
    { "EditFriesbreite", "Label5" },
} };

// v * numerator / denominator rounded to the nearest integer, halves away from zero.
int MulDiv(int v, int numerator, int denominator);

// The window font's character height in pixels on a screen of the given resolution: 17 at 120 dpi,
// 14 at 96 dpi (17 * 96 / 120 = 13.6).
int WindowFontPixelHeight(int pixelsPerInch);

// The factor (measuredTextHeight / 20) applied to one control: left and top, and the right and
// bottom edges, each scaled and rounded; width and height are the differences. A measured height
// of 20 changes nothing.
Rect ScaleRect(const Rect& stored, int measuredTextHeight);

// The pixel height of an own copy of the window font after the same scaling.
int OwnFontPixelHeight(int measuredTextHeight);

// The client area that just encloses the given (scaled) controls, measured from the origin.
Rect EnclosingClientArea(std::span<const Rect> controls);

} // namespace tavrelo::layout
