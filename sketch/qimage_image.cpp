#include "sketch/qimage_image.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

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

BitmapSketchImage::BitmapSketchImage(SizeSource controlSize)
    : m_controlSize(std::move(controlSize))
{
}

BitmapSketchImage::BitmapSketchImage(QSize controlSize)
    : BitmapSketchImage([controlSize] { return controlSize; })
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
    if (!m_created) {
        m_created = true;
        const QSize size = m_controlSize();
        if (!size.isEmpty()) {
            m_image = QImage(size, QImage::Format_RGB32);
            m_image.fill(Qt::white);
        }
    }
    return *this;
}

void BitmapSketchImage::DrawSketchRect(int x1, int y1, int x2, int y2)
{
    if (m_image.isNull() || x2 <= x1 || y2 <= y1 || x1 >= m_image.width() || y1 >= m_image.height() || x2 <= 0
        || y2 <= 0)
        return;
    // Far-off corners move to just outside the bitmap: the same pixels inside, and no coordinate
    // that could overflow Qt's own arithmetic.
    const int left = std::max(x1, -1);
    const int top = std::max(y1, -1);
    const int right = std::min(x2, m_image.width() + 1);
    const int bottom = std::min(y2, m_image.height() + 1);

    QPainter painter(&m_image);
    UsePlainPenAndBrush(painter);
    if (right - left == 1 && bottom - top == 1) {
        // Qt strokes nothing for an empty rectangle; this one is a single frame pixel.
        painter.drawPoint(left, top);
        return;
    }
    // Qt's stroked rectangle covers its size plus the one-pixel pen, hence the frame on x2 - 1 and
    // y2 - 1; the brush fills what lies inside the frame.
    painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void BitmapSketchImage::MoveSketchPen(int x, int y)
{
    m_penPosition = QPoint(x, y);
}

void BitmapSketchImage::DrawSketchLine(int x, int y)
{
    const QPoint from = m_penPosition;
    const QPoint to(x, y);
    m_penPosition = to;
    if (m_image.isNull() || from == to)
        return;
    const QRect paintable = AllButEndPixel(from, to, m_image.rect());
    if (paintable.isEmpty())
        return;

    QPainter painter(&m_image);
    UsePlainPenAndBrush(painter);
    painter.setClipRect(paintable);
    painter.drawLine(from, to);
}
