#pragma once
// Reading the sketch's bitmap back: pure black and pure white are the only colours it may hold.
#include "sketch/qimage_image.h"
#include "sketch/sketch.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <cstdint>
#include <string>

namespace tavrelo {

inline constexpr QRgb kBlack = 0xff000000u;
inline constexpr QRgb kWhite = 0xffffffffu;

inline bool IsBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == kBlack;
}

// A bitmap of the given size that has held nothing but one draw of the sketch.
inline QImage DrawnOnce(QSize size, double m, qreal devicePixelRatio = 1.0)
{
    BitmapSketchImage image(size, devicePixelRatio);
    DrawGehrung(image, m);
    return image.Image();
}

// A screen's device pixel ratio as a fraction, so that the tests can work out device pixels
// exactly, without the rounding of a floating-point product.
struct Ratio {
    const char* name;
    std::int64_t numerator;
    std::int64_t denominator;

    qreal Value() const { return qreal(numerator) / qreal(denominator); }
    // Logical coordinate v in device pixels: v times the ratio, to the nearest pixel, halves up.
    std::int64_t Device(std::int64_t v) const
    {
        const std::int64_t twice = 2 * v * numerator + denominator; // 2 (v r + 1/2), over the denominator
        const std::int64_t below = 2 * denominator;
        return twice / below - (twice % below < 0 ? 1 : 0);
    }
};

inline const Ratio kRatios[] = {
    { "Ratio2", 2, 1 },
    { "Ratio1_5", 3, 2 },
    { "Ratio1_25", 5, 4 },
};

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

} // namespace tavrelo
