// Redrawing the miter sketch on the laid-out bitmap, as every accepted key release does. Most of
// it is the clear, which writes every pixel once.
#include "sketch/qimage_image.h"
#include "sketch/sketch.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QSize>

namespace {

constexpr QRgb kBlack = 0xff000000u;

void DrawGehrungOnTheLaidOutBitmap(benchmark::State& state)
{
    BitmapSketchImage image(QSize(640, 320));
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
    const bool drawn = bitmap.pixel(320, 310) == kBlack
        && (last == 60.0 ? bitmap.pixel(470, 50) == kBlack : bitmap.pixel(170, 50) == kBlack);
    if (!drawn)
        state.SkipWithError("the sketch was not drawn");
}
BENCHMARK(DrawGehrungOnTheLaidOutBitmap);

}
