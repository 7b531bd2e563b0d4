// Redrawing the miter sketch on the laid-out bitmap, as every accepted key release does. Most of
// it is the clear, which writes every pixel once: four times as many on a screen of ratio 2.
#include "sketch/qimage_image.h"
#include "sketch/sketch.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QSize>

using namespace tavrelo;

namespace {

constexpr QRgb kBlack = 0xff000000u;

// `scale` is the screen's device pixel ratio, a whole number here so that the vertices checked
// below land on whole device pixels.
void DrawGehrungAt(benchmark::State& state, int scale)
{
    BitmapSketchImage image(QSize(640, 320), scale);
    DrawGehrung(image, 45.0); // the bitmap is created at the first draw, as in the window
    // Alternate two angles so that each draw really changes the picture.
    const double angles[] = { 60.0, 30.0 };
    int next = 0;
    for (auto _ : state) {
        DrawGehrung(image, angles[next]);
        next ^= 1;
        benchmark::DoNotOptimize(image.Image().constBits());
        benchmark::ClobberMemory();
    }
    // The last draw must have left its outline: vertex A of both angles, and E of the last one.
    const double last = angles[next ^ 1];
    const QImage& bitmap = image.Image();
    const auto black = [&](int x, int y) { return bitmap.pixel(x * scale, y * scale) == kBlack; };
    const bool drawn = bitmap.size() == QSize(640, 320) * scale && black(320, 310)
        && (last == 60.0 ? black(470, 50) : black(170, 50));
    if (!drawn)
        state.SkipWithError("the sketch was not drawn");
}

void DrawGehrungOnTheLaidOutBitmap(benchmark::State& state)
{
    DrawGehrungAt(state, 1);
}
BENCHMARK(DrawGehrungOnTheLaidOutBitmap);

// The same on a screen of device pixel ratio 2: a 1280 x 640 bitmap.
void DrawGehrungOnTheLaidOutBitmapAtRatio2(benchmark::State& state)
{
    DrawGehrungAt(state, 2);
}
BENCHMARK(DrawGehrungOnTheLaidOutBitmapAtRatio2);

}
