#pragma once
// The window font on this desktop. The layout was made for a narrow sans serif, "MS Sans Serif" at
// a character height of 17 pixels on a 120-dpi screen, which Linux desktops do not have. An
// installed face stands in for it, chosen by measuring so that every caption still ends before the
// field beside it at the places the layout gives.
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavrelo {

// One way of showing the window font.
struct WindowFontFace {
    QString family; // the face standing in; empty: the desktop's own sans serif
    int stretch = 0; // width in percent of a normal face; 0: the face as it is
    int pixelHeight = 0; // character height
    friend bool operator==(const WindowFontFace&, const WindowFontFace&) = default;
};

// Narrow sans serifs that stand in well, best first. DejaVu Sans Condensed comes first: the
// layout's figures were worked out with it.
QStringList NarrowWindowFaces();

// The first way that fits, tried in this order:
//  1. each installed narrow face, as it is, at the given height;
//  2. the desktop's own sans serif as it is, else condensed to the widest stretch between 99 and
//     75 percent that fits;
//  3. the same at a smaller height, one pixel at a time down to three quarters of the given one.
// When nothing fits, the desktop's sans serif at 75 percent and the smallest height tried: the
// least that is cut off. `fits` measures one way; the stretch is searched by halving, so widths
// must not shrink as the stretch grows.
WindowFontFace ChooseWindowFontFace(int pixelHeight, const QStringList& installedNarrowFaces,
    const std::function<bool(const WindowFontFace&)>& fits);

// The font for one way: it asks for "MS Sans Serif", as the layout stores it, and names the face
// standing in behind it, so that a desktop which has the real face shows that one.
QFont MakeWindowFont(const WindowFontFace& face);

// Whether, with this as the window font, the window's layout holds: every caption ends before the
// field to its right (or the window's right edge), and every field's line of text fits the inside
// of the field, at the places the layout gives for this font's text height. Needs the
// application object (the fields' frame comes from the style).
bool CaptionsFit(const QFont& windowFont);

// The window font for a character height on this desktop: the chosen way among the faces
// installed here.
QFont WindowFont(int pixelHeight);

} // namespace tavrelo
