#pragma once
// The image control: shows the sketch's bitmap unscaled from its top-left corner, and gives the
// sketch its own size and its screen's device pixel ratio, so that the bitmap holds the screen's
// own pixels. Until the first drawing it paints nothing, so the window shows through.
//
// A window learns its screen's ratio late on some desktops (under Wayland only once it is shown on
// an output) and changes it whenever it moves to a screen of another scale. Whatever the cause,
// the control paints the last sketch in the ratio it is shown at: it draws it again, at the same
// miter angle, before it paints in a ratio the bitmap was not made for.
#include "sketch/qimage_image.h"

#include <QWidget>

#include <optional>

namespace tavrelo {

class Image : public QWidget {
    Q_OBJECT

public:
    explicit Image(QWidget* parent = nullptr);

    // Null until the first drawing.
    const QImage& picture() const { return m_bitmap.Image(); }

    // Draws the joint for the miter angle m (degrees) and has the control repainted.
    void drawGehrung(double m);
    // The miter angle of the sketch shown; none before the first drawing.
    std::optional<double> drawnAngle() const { return m_drawnAngle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The bitmap is in other pixels than the screen the control is on now.
    bool outOfRatio() const;

    BitmapSketchImage m_bitmap;
    std::optional<double> m_drawnAngle;
};

} // namespace tavrelo
