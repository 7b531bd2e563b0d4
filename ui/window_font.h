#pragma once
// The window font on this desktop. The layout stores "MS Sans Serif" at a character height of 17
// pixels on a 120-dpi screen. Where the desktop has a face of that name, the window shows it. Most
// Linux desktops have none; an installed face stands in for it there, chosen by measuring so that
// every caption still ends before the field beside it at the places the layout gives.
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavrelo {

class Edit;

// One way of showing the window font.
struct WindowFontFace {
    QString family; // the face standing in; empty: the desktop's general font
    int stretch = 0; // width in percent of a normal face; 0: the face as it is
    int pixelHeight = 0; // character height
    friend bool operator==(const WindowFontFace&, const WindowFontFace&) = default;
};

// The face the layout stores for the window.
QString StoredWindowFace();

// Narrow sans serifs that stand in well, best first. DejaVu Sans Condensed comes first: at the
// stored character height its line is as high as the stored text height, so the layout keeps its
// stored figures, and every caption fits.
QStringList NarrowWindowFaces();

// Whether this desktop has a face of that family name. Asking about a name the desktop lacks costs
// next to nothing: it goes to no substitution or fallback search in fontconfig.
bool FamilyInstalled(const QString& family);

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

// The font for one way. Where the desktop has the stored face, the font asks for that first, so
// that it shows, with the face standing in behind it for any character it lacks; elsewhere it asks
// for the face standing in alone (the desktop's general font where the way names none). A name the
// desktop lacks would send every font load through fontconfig's substitution and fallback search,
// only to end at the face standing in.
QFont MakeWindowFont(const WindowFontFace& face, bool storedFaceInstalled);

// The inside of a field as its style lays it out: where the field draws its line of text and
// clips it. The style is asked with the field's own style option and the field itself, so a style
// that frames each kind of widget its own way answers for a line edit.
QRect FieldInside(const Edit& field);

// Whether, with this as the window font, the window's layout holds: every caption ends before the
// field to its right (or the window's right edge), and every field's line of text fits the inside
// of the field, at the places the layout gives for this font's text height. Needs the
// application object: the fields' frame comes from the style, measured once on a field of the
// window's own kind.
bool CaptionsFit(const QFont& windowFont);

// The window font for a character height on this desktop. Where the desktop has the stored face,
// that face, as it is where it fits, else narrowed or smaller as the ways above narrow the general
// font. Otherwise, where the first narrow face is installed and fits, it is taken as it is, and no
// other face is looked up or measured; else the chosen way among the narrow faces installed here.
// The narrow faces and the stored face are asked for only where installed. The ways without a face
// of their own ask for the desktop's general family as the platform theme names it: a desktop's own
// theme names the face the desktop is set to, but Qt's generic theme names "Sans Serif", which Qt's
// font database lists with no face behind it, and fontconfig matches it to its preferred sans serif
// on every load, as it does for a name the desktop lacks.
QFont WindowFont(int pixelHeight);

} // namespace tavrelo
