#pragma once
// The window font on this desktop. The layout was made for a narrow sans serif, "MS Sans Serif" at
// a character height of 17 pixels on a 120-dpi screen, which Linux desktops do not have. An
// installed face stands in for it, chosen by measuring so that every caption still ends before the
// field beside it at the places the layout gives.
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;

namespace tavrelo {

// One way of showing the window font.
struct WindowFontFace {
    QString family; // the face standing in; empty: the desktop's general font
    int stretch = 0; // width in percent of a normal face; 0: the face as it is
    int pixelHeight = 0; // character height
    friend bool operator==(const WindowFontFace&, const WindowFontFace&) = default;
};

// Narrow sans serifs that stand in well, best first. DejaVu Sans Condensed comes first: the
// layout's figures were worked out with it.
QStringList NarrowWindowFaces();

// The first way that fits, tried in this order:
//  1. each installed narrow face, as it is, at the given height;
//  2. the desktop's general font as it is, else condensed to the widest stretch between 99 and
//     75 percent that fits;
//  3. the same at a smaller height, one pixel at a time down to three quarters of the given one.
// When nothing fits, the desktop's general font at 75 percent and the smallest height tried: the
// least that is cut off. `fits` measures one way; the stretch is searched by halving, so widths
// must not shrink as the stretch grows.
WindowFontFace ChooseWindowFontFace(int pixelHeight, const QStringList& installedNarrowFaces,
    const std::function<bool(const WindowFontFace&)>& fits);

// The font for one way: it asks for "MS Sans Serif", as the layout stores it, and names the face
// standing in behind it (the desktop's general font where the way names none), so that a desktop
// which has the real face shows that one.
QFont MakeWindowFont(const WindowFontFace& face);

// The inside of a field as its style lays it out: where the field draws its line of text and
// clips it. The style is asked with the field's own style option and the field itself, so a style
// that frames each kind of widget its own way answers for a line edit.
QRect FieldInside(const QLineEdit& field);

// Whether, with this as the window font, the window's layout holds: every caption ends before the
// field to its right (or the window's right edge), and every field's line of text fits the inside
// of the field, at the places the layout gives for this font's text height. Needs the
// application object: the fields' frame comes from the style, measured once on a field of the
// window's own kind.
bool CaptionsFit(const QFont& windowFont);

// The window font for a character height on this desktop. Where the face the layout was made with
// shows and fits, it is taken as it is, and no other face is looked up or measured; otherwise the
// chosen way among the narrow faces installed here.
QFont WindowFont(int pixelHeight);

} // namespace tavrelo
