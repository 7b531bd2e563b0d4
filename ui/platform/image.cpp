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
    // The window went to another screen (or, from Qt 6.6 on, its screen changed scale): the whole
    // control is painted again, in the new ratio. A window system that changes the ratio some
    // other way repaints the window too, and the paint itself catches up then.
    bool screenChanged = event->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    screenChanged = screenChanged || event->type() == QEvent::DevicePixelRatioChange;
#endif
    if (screenChanged)
        update();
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
