#include "sketch/qimage_image.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace tavrelo {

namespace {

// A point in the bitmap's own pixels, wide enough for any logical point times any ratio.
struct DevicePoint {
    std::int64_t x;
    std::int64_t y;
    friend bool operator==(const DevicePoint&, const DevicePoint&) = default;
};

// Far beyond any bitmap and far within what Qt's own arithmetic takes.
constexpr std::int64_t kFar = std::int64_t { 1 } << 30;

// A ratio the screen could not mean (none, zero, negative, infinite) counts as 1.
qreal UsableRatio(qreal ratio)
{
    return ratio > 0 && std::isfinite(ratio) ? ratio : 1.0;
}

// Logical coordinate v in device pixels: v * r rounded, halves up, as the toolkit places the
// control itself. Exact for the ratios screens use (1.25, 1.5, 2, ...); at 1 it is v.
std::int64_t ToDevice(std::int64_t v, qreal ratio)
{
    if (ratio == 1.0)
        return v;
    const long double device = std::floor(static_cast<long double>(v) * ratio + 0.5L);
    constexpr long double kLimit = 0x1p61L; // far beyond any bitmap; differences stay defined
    return static_cast<std::int64_t>(std::clamp(device, -kLimit, kLimit));
}

bool FitsInt(std::int64_t v)
{
    return v >= INT_MIN && v <= INT_MAX;
}

// A line whose ends lie beyond what QPoint holds: each such end moves along the line to where it
// crosses the square of half-side kFar around the origin. The part inside the bitmap keeps its
// course (the rounding of a moved end is a few billionths of a pixel's slope). False when the line
// misses that square, and so the bitmap too.
bool PullInFarEnds(DevicePoint& from, DevicePoint& to)
{
    const long double dx = static_cast<long double>(to.x - from.x);
    const long double dy = static_cast<long double>(to.y - from.y);
    long double enter = 0.0L;
    long double leave = 1.0L;
    // Keeps the part of the line where p * t <= q.
    const auto keep = [&](long double p, long double q) {
        if (p == 0)
            return q >= 0;
        const long double t = q / p;
        if (p < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    const long double far = static_cast<long double>(kFar);
    if (!keep(-dx, static_cast<long double>(from.x) + far)
        || !keep(dx, far - static_cast<long double>(from.x))
        || !keep(-dy, static_cast<long double>(from.y) + far)
        || !keep(dy, far - static_cast<long double>(from.y)))
        return false;
    const auto at = [&](long double t) {
        return DevicePoint { from.x + std::llround(t * dx), from.y + std::llround(t * dy) };
    };
    const DevicePoint start = enter > 0 ? at(enter) : from;
    const DevicePoint end = leave < 1 ? at(leave) : to;
    from = start;
    to = end;
    return true;
}

// The bitmap's pixels with a ratio of 1, so that a painter on them takes device coordinates as
// they are. Shares the bitmap's memory (detaching it first if it is shared).
QImage DevicePixels(QImage& bitmap)
{
    return QImage(bitmap.bits(), bitmap.width(), bitmap.height(), bitmap.bytesPerLine(), bitmap.format());
}

void UsePlainPenAndBrush(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap));
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
}

// The part of the bitmap a line from `from` to `to` may paint: all but the column of its end, or
// the row for a steep line. Qt paints a thin line with both ends; such a line has one pixel in its
// last column (row), the end point itself, so this clip takes off exactly that pixel.
QRect AllButEndPixel(QPoint from, QPoint to, QRect bounds)
{
    const std::int64_t dx = std::int64_t { to.x() } - from.x();
    const std::int64_t dy = std::int64_t { to.y() } - from.y();
    if (std::llabs(dx) >= std::llabs(dy)) {
        if (dx > 0)
            bounds.setRight(std::min(bounds.right(), to.x() - 1));
        else
            bounds.setLeft(std::max(bounds.left(), to.x() + 1));
    } else {
        if (dy > 0)
            bounds.setBottom(std::min(bounds.bottom(), to.y() - 1));
        else
            bounds.setTop(std::max(bounds.top(), to.y() + 1));
    }
    return bounds;
}

}

BitmapSketchImage::BitmapSketchImage(SizeSource controlSize, RatioSource devicePixelRatio)
    : m_controlSize(std::move(controlSize))
    , m_devicePixelRatio(std::move(devicePixelRatio))
{
}

BitmapSketchImage::BitmapSketchImage(QSize controlSize, qreal devicePixelRatio)
    : BitmapSketchImage(
        [controlSize] { return controlSize; }, [devicePixelRatio] { return devicePixelRatio; })
{
}

int BitmapSketchImage::Width() const
{
    return m_controlSize().width();
}

int BitmapSketchImage::Height() const
{
    return m_controlSize().height();
}

SketchCanvas& BitmapSketchImage::GetSketchSurface()
{
    const qreal ratio = m_devicePixelRatio ? UsableRatio(m_devicePixelRatio()) : 1.0;
    if (!m_created) {
        m_created = true;
        m_logicalSize = m_controlSize();
        MakeBitmap(ratio);
    } else if (ratio != m_ratio) {
        MakeBitmap(ratio);
    }
    return *this;
}

void BitmapSketchImage::MakeBitmap(qreal ratio)
{
    m_ratio = ratio;
    m_image = QImage();
    if (m_logicalSize.isEmpty())
        return;
    const std::int64_t width = ToDevice(m_logicalSize.width(), ratio);
    const std::int64_t height = ToDevice(m_logicalSize.height(), ratio);
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return;
    m_image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (m_image.isNull()) // more than memory holds: nothing is drawn, as on an empty control
        return;
    m_image.fill(Qt::white);
    m_image.setDevicePixelRatio(ratio);
}

void BitmapSketchImage::DrawSketchRect(int logicalX1, int logicalY1, int logicalX2, int logicalY2)
{
    if (m_image.isNull())
        return;
    const std::int64_t x1 = ToDevice(logicalX1, m_ratio);
    const std::int64_t y1 = ToDevice(logicalY1, m_ratio);
    const std::int64_t x2 = ToDevice(logicalX2, m_ratio);
    const std::int64_t y2 = ToDevice(logicalY2, m_ratio);
    if (x2 <= x1 || y2 <= y1 || x1 >= m_image.width() || y1 >= m_image.height() || x2 <= 0 || y2 <= 0)
        return;
    // Far-off corners move to just outside the bitmap: the same pixels inside, and no coordinate
    // that could overflow Qt's own arithmetic.
    const int left = static_cast<int>(std::max<std::int64_t>(x1, -1));
    const int top = static_cast<int>(std::max<std::int64_t>(y1, -1));
    const int right = static_cast<int>(std::min<std::int64_t>(x2, m_image.width() + 1));
    const int bottom = static_cast<int>(std::min<std::int64_t>(y2, m_image.height() + 1));

    // The brush's white inside, then the pen's one-pixel frame as four strips: every pixel is
    // written once, which is most of a redraw's time.
    QImage pixels = DevicePixels(m_image);
    QPainter painter(&pixels);
    const int width = right - left;
    const int height = bottom - top;
    if (width > 2 && height > 2)
        painter.fillRect(QRect(left + 1, top + 1, width - 2, height - 2), Qt::white);
    painter.fillRect(QRect(left, top, width, 1), Qt::black);
    painter.fillRect(QRect(left, bottom - 1, width, 1), Qt::black);
    painter.fillRect(QRect(left, top, 1, height), Qt::black);
    painter.fillRect(QRect(right - 1, top, 1, height), Qt::black);
}

void BitmapSketchImage::MoveSketchPen(int x, int y)
{
    m_penPosition = QPoint(x, y);
}

void BitmapSketchImage::DrawSketchLine(int x, int y)
{
    const QPoint logicalFrom = m_penPosition;
    m_penPosition = QPoint(x, y);
    if (m_image.isNull())
        return;
    DevicePoint start { ToDevice(logicalFrom.x(), m_ratio), ToDevice(logicalFrom.y(), m_ratio) };
    DevicePoint end { ToDevice(x, m_ratio), ToDevice(y, m_ratio) };
    if (start == end)
        return;
    if (!(FitsInt(start.x) && FitsInt(start.y) && FitsInt(end.x) && FitsInt(end.y))
        && !PullInFarEnds(start, end))
        return;
    const QPoint from(static_cast<int>(start.x), static_cast<int>(start.y));
    const QPoint to(static_cast<int>(end.x), static_cast<int>(end.y));
    if (from == to)
        return;
    const QRect paintable = AllButEndPixel(from, to, m_image.rect());
    if (paintable.isEmpty())
        return;

    QImage pixels = DevicePixels(m_image);
    QPainter painter(&pixels);
    UsePlainPenAndBrush(painter);
    painter.setClipRect(paintable);
    painter.drawLine(from, to);
}

} // namespace tavrelo
