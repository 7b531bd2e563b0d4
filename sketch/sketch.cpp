#include "sketch/sketch.h"

#include "calc/degrees.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace tavrelo {

namespace {

constexpr double kLowestMiter = 5.0; // below it the sketch is only cleared
constexpr double kWideUpTo = 15.0; // shallow miters up to here get the doubled, wide layout
constexpr std::int32_t kMargin = 20; // far end of the lower board in the normal layout
constexpr std::int32_t kBaseLine = 10; // above the bottom edge; also the corner's gap in the wide layout
constexpr std::int32_t kBoardWidth = 50;

// Pixel arithmetic is 32-bit and wraps as the machine's does, so even an absurd image size gives
// some vertices instead of undefined behaviour. Sizes the window can have never come near the limit.
std::int32_t Minus(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t Twice(std::int32_t a)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * 2u);
}

// Nearest whole pixel, exact halves to the even neighbour (the default rounding mode). A value the
// 32-bit pixel cannot hold, or a NaN, gives the processor's "integer indefinite", as its own
// conversion would.
std::int32_t Rnd(long double value)
{
    const long double rounded = std::nearbyint(value);
    if (!(rounded >= -0x1p31L && rounded < 0x1p31L))
        return INT32_MIN;
    return static_cast<std::int32_t>(rounded);
}

struct Pixel {
    std::int32_t x;
    std::int32_t y;
};

}

void DrawGehrung(SketchImage& image, double m)
{
    SketchCanvas& canvas = image.GetSketchSurface();
    const std::int32_t width = image.Width();
    const std::int32_t height = image.Height();

    // The clear paints every pixel, so nothing of an earlier sketch survives.
    canvas.DrawSketchRect(0, 0, width, height);
    if (!(m >= kLowestMiter))
        return;

    const double corner = static_cast<double>(2.0L * m);

    std::int32_t x = width / 2; // the corner, in the middle
    std::int32_t length = Minus(x, kMargin);
    const std::int32_t y = Minus(height, kBaseLine);
    if (m <= kWideUpTo) {
        // A shallow miter's cut is long: move the corner to the right edge and double the boards.
        length = Twice(length);
        x = Minus(Twice(x), kBaseLine);
    }

    // The miter cut runs 50 / tan(m) to the left across the board's width.
    const std::int32_t cut = Minus(x, Rnd(static_cast<long double>(kBoardWidth) / TanDeg(m)));

    const Pixel a { x, y };
    const Pixel b { cut, Minus(y, kBoardWidth) };
    const Pixel c { Minus(x, length), Minus(y, kBoardWidth) };
    const Pixel d { Minus(x, length), y };

    // The upper board leaves the corner turned by the corner angle from the lower one.
    const Pixel e { Minus(x, Rnd(static_cast<long double>(CosDeg(corner)) * length)),
        Minus(y, Rnd(static_cast<long double>(SinDeg(corner)) * length)) };
    // Its end is square to it, across the board toward the inside of the corner.
    const double across = static_cast<double>(static_cast<long double>(corner) - 90.0L);
    const Pixel f { Minus(e.x, Rnd(static_cast<long double>(CosDeg(across)) * kBoardWidth)),
        Minus(e.y, Rnd(static_cast<long double>(SinDeg(across)) * kBoardWidth)) };

    canvas.MoveSketchPen(a.x, a.y);
    for (const Pixel& p : { b, c, d, a, e, f, b })
        canvas.DrawSketchLine(p.x, p.y);
}

} // namespace tavrelo
