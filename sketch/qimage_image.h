#pragma once
// The sketch's bitmap in memory: a QImage painted with QPainter, aliased, with the plain pen (solid,
// one pixel, black) and brush (solid, white). The window shows it; the tests read its pixels.
#include "sketch/sketch.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <functional>

class BitmapSketchImage : public SketchImage, private SketchCanvas {
public:
    // The owner (the window's image control) tells its present size; it is asked at every draw.
    using SizeSource = std::function<QSize()>;
    explicit BitmapSketchImage(SizeSource controlSize);
    // An image whose control never changes size.
    explicit BitmapSketchImage(QSize controlSize);

    int Width() const override;
    int Height() const override;
    // On the first call creates the bitmap exactly as large as the control is then (white), and
    // keeps it from then on, whatever the control's size later says.
    SketchCanvas& GetSketchSurface() override;

    // Null until the first draw.
    const QImage& Image() const { return m_image; }

private:
    void DrawSketchRect(int x1, int y1, int x2, int y2) override;
    void MoveSketchPen(int x, int y) override;
    void DrawSketchLine(int x, int y) override;

    SizeSource m_controlSize;
    bool m_created = false;
    QImage m_image;
    QPoint m_penPosition { 0, 0 };
};
