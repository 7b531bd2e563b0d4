#pragma once
// The image control: shows the sketch's bitmap unscaled from its top-left corner, and gives the
// sketch its own size and its screen's device pixel ratio, so that the bitmap holds the screen's
// own pixels. Until the first drawing it paints nothing, so the window shows through.
#include "sketch/qimage_image.h"

#include <QWidget>

namespace tavrelo {

class Image : public QWidget {
    Q_OBJECT

public:
    explicit Image(QWidget* parent = nullptr);

    // Null until the first drawing.
    const QImage& picture() const { return m_bitmap.Image(); }

    // Draws the joint for the miter angle m (degrees) and has the control repainted.
    void drawGehrung(double m);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BitmapSketchImage m_bitmap;
};

} // namespace tavrelo
