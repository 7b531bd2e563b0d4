#include "ui/platform/image.h"

#include <QPainter>

namespace tavrelo {

Image::Image(QWidget* parent)
    : QWidget(parent)
    , m_bitmap([this] { return size(); }, [this] { return devicePixelRatio(); })
{
}

void Image::drawGehrung(double m)
{
    DrawGehrung(m_bitmap, m);
    update();
}

void Image::paintEvent(QPaintEvent*)
{
    if (m_bitmap.Image().isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap.Image());
}

} // namespace tavrelo
