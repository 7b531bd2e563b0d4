#pragma once
// Reading the sketch's bitmap back: pure black and pure white are the only colours it may hold.
#include "sketch/qimage_image.h"
#include "sketch/sketch.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <string>

inline constexpr QRgb kBlack = 0xff000000u;
inline constexpr QRgb kWhite = 0xffffffffu;

inline bool IsBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == kBlack;
}

// A bitmap of the given size that has held nothing but one draw of the sketch.
inline QImage DrawnOnce(QSize size, double m)
{
    BitmapSketchImage image(size);
    DrawGehrung(image, m);
    return image.Image();
}

// The pixels of a small area as text, '#' black, '.' white, '?' anything else: what a failure shows.
inline std::string Picture(const QImage& image, QRect area)
{
    std::string text = "\n";
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            text += pixel == kBlack ? '#' : pixel == kWhite ? '.' : '?';
        }
        text += '\n';
    }
    return text;
}
