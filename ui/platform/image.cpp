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
    m_drawnAngle = m;
    update();
}

bool Image::outOfRatio() const
{
    return m_drawnAngle && !m_bitmap.Image().isNull()
        && m_bitmap.Image().devicePixelRatio() != devicePixelRatio();
}

void Image::paintEvent(QPaintEvent*)
{
    // Nothing else need listen for the ratio: the toolkit paints the whole window again itself as
    // it learns of a new one, when the window moves to a screen of another scale and, from Qt 6.6
    // on, when its screen changes its own (ui_ratio_screen_change_test, e2e.wayland_two_screens).
    if (outOfRatio())
        DrawGehrung(m_bitmap, *m_drawnAngle);
    if (m_bitmap.Image().isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap.Image());
}

} // namespace tavrelo
