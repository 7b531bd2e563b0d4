#include "ui/window_font.h"

#include "ui/layout.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace tavrelo {

namespace {

// Below three quarters of its width a face turns hard to read.
constexpr int kNarrowestStretch = 75;

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

// The width a caption takes: its label's box, or its ink where a glyph reaches beyond that.
int CaptionWidth(const QFontMetrics& metrics, const QString& caption)
{
    const int box
        = metrics.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::TextExpandTabs, caption).width();
    const QRect ink = metrics.boundingRect(caption);
    return std::max(box, ink.right() + 1);
}

// The height of the inside of a field of this size, where its text is drawn and clipped.
int FieldInsideHeight(const QSize& field)
{
    QStyle* style = QApplication::style();
    QStyleOptionFrame option;
    option.rect = QRect(QPoint(0, 0), field);
    option.state = QStyle::State_Enabled | QStyle::State_Sunken;
    option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, nullptr);
    option.midLineWidth = 0;
    return style->subElementRect(QStyle::SE_LineEditContents, &option, nullptr).height();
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

QStringList NarrowWindowFaces()
{
    return { QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
        QStringLiteral("Arial Narrow"), QStringLiteral("Nimbus Sans Narrow") };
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

QFont MakeWindowFont(const WindowFontFace& face)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    if (!face.family.isEmpty())
        font.setFamilies({ QStringLiteral("MS Sans Serif"), face.family });
    font.setPixelSize(face.pixelHeight);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    if (face.stretch != 0)
        font.setStretch(face.stretch);
    return font;
}

bool CaptionsFit(const QFont& windowFont)
{
    const QFontMetrics windowMetrics(windowFont);
    const int measured = windowMetrics.height();
    QFont ownCopy = windowFont;
    ownCopy.setPixelSize(layout::OwnFontPixelHeight(measured));
    const QFontMetrics ownMetrics(ownCopy);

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
            if (metrics.height() > FieldInsideHeight(QSize(placed.width, placed.height)))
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
    QStringList installed;
    for (const QString& family : NarrowWindowFaces()) {
        if (QFontDatabase::hasFamily(family))
            installed.push_back(family);
    }
    const WindowFontFace face = ChooseWindowFontFace(
        pixelHeight, installed, [](const WindowFontFace& way) { return CaptionsFit(MakeWindowFont(way)); });
    return MakeWindowFont(face);
}

} // namespace tavrelo
