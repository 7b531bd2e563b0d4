#pragma once
// The sketch's bitmap in memory: a QImage painted with QPainter, aliased, with the plain pen (solid,
// one pixel, black) and brush (solid, white). The window shows it; the tests read its pixels.
//
// The sketch works in the control's own (logical) pixels. On a screen with a device pixel ratio r
// the bitmap holds the screen's pixels, r times as many each way, and carries r as its own ratio,
// so the window shows it without enlarging it. A logical point (x, y) stands for the device pixel
// (x * r, y * r), each rounded to the nearest whole pixel, halves up, as the toolkit places the
// control on the screen; the bitmap is the control's size mapped so. Lines and frames stay one
// device pixel wide and run between those pixels, so they are as thin and even as the screen
// allows. At r = 1 device and logical pixels are the same, pixel for pixel.
#include "sketch/sketch.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <functional>

namespace tavrelo {

class BitmapSketchImage : public SketchImage, private SketchCanvas {
public:
    // The owner (the window's image control) tells its present size; it is asked at every draw.
    using SizeSource = std::function<QSize()>;
    // And the device pixel ratio of the screen the control is on, asked whenever a surface is.
    using RatioSource = std::function<qreal()>;
    explicit BitmapSketchImage(SizeSource controlSize, RatioSource devicePixelRatio = nullptr);
    // An image whose control never changes size nor screen.
    explicit BitmapSketchImage(QSize controlSize, qreal devicePixelRatio = 1.0);

    int Width() const override;
    int Height() const override;
    // On the first call creates the bitmap exactly as large as the control is then (white), and
    // keeps that size from then on, whatever the control's size later says. When the control has
    // moved to a screen of another ratio since, the bitmap is made afresh (white) at the same
    // logical size in the new screen's pixels; the sketch's clear that follows paints all of it.
    SketchCanvas& GetSketchSurface() override;

    // Null until the first draw; in device pixels, with the ratio it was made for.
    const QImage& Image() const { return m_image; }

private:
    void DrawSketchRect(int x1, int y1, int x2, int y2) override;
    void MoveSketchPen(int x, int y) override;
    void DrawSketchLine(int x, int y) override;

    void MakeBitmap(qreal ratio);

    SizeSource m_controlSize;
    RatioSource m_devicePixelRatio;
    bool m_created = false;
    QSize m_logicalSize;
    qreal m_ratio = 1.0;
    QImage m_image;
    QPoint m_penPosition { 0, 0 };
};

} // namespace tavrelo
