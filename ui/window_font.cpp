#include "ui/window_font.h"

#include "ui/layout.h"
#include "ui/platform/edit.h"
#include "ui/platform/utf8.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace tavrelo {

namespace {

// Below three quarters of its width a face turns hard to read.
constexpr int kNarrowestStretch = 75;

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

// The width a caption takes: its label's box, or its ink where a glyph reaches beyond that.
int CaptionWidth(const QFontMetrics& metrics, const QString& caption)
{
    const int box
        = metrics.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::TextExpandTabs, caption).width();
    const QRect ink = metrics.boundingRect(caption);
    return std::max(box, ink.right() + 1);
}

// The widest stretch in [low, high] that fits, when `low` fits and `high` does not.
int WidestFittingStretch(
    WindowFontFace face, int low, int high, const std::function<bool(const WindowFontFace&)>& fits)
{
    while (high - low > 1) {
        face.stretch = low + (high - low) / 2;
        if (fits(face))
            low = face.stretch;
        else
            high = face.stretch;
    }
    return low;
}

} // namespace

QString StoredWindowFace()
{
    return QStringLiteral("MS Sans Serif");
}

QStringList NarrowWindowFaces()
{
    return { QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
        QStringLiteral("Arial Narrow"), QStringLiteral("Nimbus Sans Narrow") };
}

bool FamilyInstalled(const QString& family)
{
    // The toolkit's own list of installed faces, searched by name as its matching does (case does
    // not count). QFontDatabase::hasFamily would hand a name it does not find to fontconfig's
    // substitution, on Qt 6.4 as on 6.8 (the font sets' fontconfigIsAskedOnlyForInstalledFaces).
    return !QFontDatabase::styles(family).isEmpty();
}

WindowFontFace ChooseWindowFontFace(int pixelHeight, const QStringList& installedNarrowFaces,
    const std::function<bool(const WindowFontFace&)>& fits)
{
    for (const QString& family : installedNarrowFaces) {
        const WindowFontFace narrow { family, 0, pixelHeight };
        if (fits(narrow))
            return narrow;
    }
    const int smallest = (pixelHeight * 3 + 3) / 4;
    WindowFontFace face;
    for (face.pixelHeight = pixelHeight; face.pixelHeight >= smallest; --face.pixelHeight) {
        face.stretch = 0;
        if (fits(face))
            return face;
        face.stretch = kNarrowestStretch;
        if (fits(face)) {
            face.stretch = WidestFittingStretch(face, kNarrowestStretch, 100, fits);
            return face;
        }
    }
    return { QString(), kNarrowestStretch, smallest };
}

QFont MakeWindowFont(const WindowFontFace& face, bool storedFaceInstalled)
{
    // Without a face of its own, the way starts from the desktop's general font, not from
    // whatever the font configuration offers for a family it does not know.
    const QString standIn = face.family.isEmpty()
        ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
        : face.family;
    QStringList families;
    if (storedFaceInstalled)
        families.push_back(StoredWindowFace());
    if (!standIn.isEmpty())
        families.push_back(standIn);
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPixelSize(face.pixelHeight);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    if (face.stretch != 0)
        font.setStretch(face.stretch);
    return font;
}

QRect FieldInside(const Edit& field)
{
    const QStyleOptionFrame option = field.styleOption();
    return field.style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
        .marginsRemoved(field.textMargins());
}

bool CaptionsFit(const QFont& windowFont)
{
    const QFontMetrics windowMetrics(windowFont);
    const int measured = windowMetrics.height();
    QFont ownCopy = windowFont;
    ownCopy.setPixelSize(layout::OwnFontPixelHeight(measured));
    const QFontMetrics ownMetrics(ownCopy);

    // Every field has the same size; its inside is measured once, on a field of the window's own
    // kind in the window's font.
    int fieldInsideHeight = -1;
    for (const layout::ControlLayout& c : layout::kForm1Controls) {
        const QFontMetrics& metrics = c.font == layout::FontSource::OwnCopy ? ownMetrics : windowMetrics;
        const layout::Rect placed = layout::ScaleRect(c.bounds, measured);
        switch (c.kind) {
        case layout::ControlKind::Label: {
            const int limit = layout::MulDiv(CaptionLimit(c), measured, layout::kStoredTextHeight);
            if (placed.left + CaptionWidth(metrics, Utf8(c.caption)) > limit)
                return false;
            break;
        }
        case layout::ControlKind::Edit:
            if (fieldInsideHeight < 0) {
                Edit field;
                field.setFont(windowFont);
                field.resize(placed.width, placed.height);
                fieldInsideHeight = FieldInside(field).height();
            }
            if (metrics.height() > fieldInsideHeight)
                return false;
            break;
        case layout::ControlKind::Image:
            break;
        }
    }
    return true;
}

QFont WindowFont(int pixelHeight)
{
    if (FamilyInstalled(StoredWindowFace())) {
        // Every way shows the stored face: it is measured as it is, then narrowed or smaller.
        const WindowFontFace face = ChooseWindowFontFace(pixelHeight, {},
            [](const WindowFontFace& way) { return CaptionsFit(MakeWindowFont(way, true)); });
        return MakeWindowFont(face, true);
    }

    QStringList narrow;
    for (const QString& family : NarrowWindowFaces()) {
        if (FamilyInstalled(family))
            narrow.push_back(family);
    }
    // The first narrow face keeps the layout's stored figures: where it is installed, it is the
    // choice unless this desktop's style or a very small height leaves it without room.
    if (!narrow.isEmpty() && narrow.front() == NarrowWindowFaces().front()) {
        const QFont first = MakeWindowFont({ narrow.front(), 0, pixelHeight }, false);
        if (CaptionsFit(first))
            return first;
        narrow.pop_front(); // measured just now
    }
    const WindowFontFace face = ChooseWindowFontFace(pixelHeight, narrow,
        [](const WindowFontFace& way) { return CaptionsFit(MakeWindowFont(way, false)); });
    return MakeWindowFont(face, false);
}

} // namespace tavrelo
