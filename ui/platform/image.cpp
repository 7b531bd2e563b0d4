#include "ui/platform/image.h"

#include <QEvent>
#include <QPainter>
#include <QtGlobal>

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

bool Image::event(QEvent* event)
{
    // A window moved to a screen of another ratio is painted again whole by the toolkit itself, as
    // it learns of the move, and the paint catches up (ui_ratio_screen_change_test and
    // e2e.wayland_two_screens hold this): no event of the move need be heard here. From Qt 6.6 on
    // a screen that changes its scale under the window says so, and the control is painted again.
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        update();
#endif
    return QWidget::event(event);
}

void Image::paintEvent(QPaintEvent*)
{
    if (outOfRatio())
        DrawGehrung(m_bitmap, *m_drawnAngle);
    if (m_bitmap.Image().isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap.Image());
}

} // namespace tavrelo
