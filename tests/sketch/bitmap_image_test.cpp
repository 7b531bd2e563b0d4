// The bitmap surface on a QImage: when it is created, and which pixels its rectangle and its lines
// paint.
#include "common/row_name.h"
#include "pixels.h"
#include "sketch/qimage_image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <tuple>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

constexpr QSize kSmall(12, 10);

// All white: a rectangle whose frame lies just outside the bitmap.
void PaintWhite(SketchCanvas& canvas, QSize size)
{
    canvas.DrawSketchRect(-1, -1, size.width() + 1, size.height() + 1);
}

// All black: two-by-two rectangles are all frame. Even sizes only.
void PaintBlack(SketchCanvas& canvas, QSize size)
{
    for (int y = 0; y < size.height(); y += 2)
        for (int x = 0; x < size.width(); x += 2)
            canvas.DrawSketchRect(x, y, x + 2, y + 2);
}

// A bitmap painted all white through its own surface.
struct WhiteBitmap {
    explicit WhiteBitmap(QSize size, qreal devicePixelRatio = 1.0)
        : image(size, devicePixelRatio)
        , surface(image.GetSketchSurface())
    {
        PaintWhite(surface, size);
    }
    const QImage& Bitmap() const { return image.Image(); }

    BitmapSketchImage image;
    SketchCanvas& surface;
};

TEST(BitmapSketchImage, CreatedAtTheFirstSurfaceExactlyAsLargeAsTheControlThenKept)
{
    QSize control(640, 320);
    BitmapSketchImage image([&control] { return control; });
    EXPECT_TRUE(image.Image().isNull());
    EXPECT_EQ(image.Width(), 640);
    EXPECT_EQ(image.Height(), 320);

    control = QSize(800, 400); // scaled while the window is loaded, before the first draw
    EXPECT_EQ(image.Width(), 800);
    EXPECT_EQ(image.Height(), 400);
    SketchCanvas& surface = image.GetSketchSurface();
    ASSERT_FALSE(image.Image().isNull());
    EXPECT_EQ(image.Image().size(), QSize(800, 400));

    control = QSize(100, 50);
    EXPECT_EQ(&image.GetSketchSurface(), &surface);
    EXPECT_EQ(image.Image().size(), QSize(800, 400));
    EXPECT_EQ(image.Width(), 100); // the control's own size is still what it reports
}

TEST(BitmapSketchImage, NewBitmapIsWhite)
{
    BitmapSketchImage image(kSmall);
    image.GetSketchSurface();
    const QImage& bitmap = image.Image();
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            ASSERT_EQ(bitmap.pixel(x, y), kWhite) << x << ", " << y;
}

TEST(BitmapSketchImage, EmptyControlGivesAnEmptyBitmapThatIgnoresDrawing)
{
    BitmapSketchImage image(QSize(0, 0));
    SketchCanvas& surface = image.GetSketchSurface();
    surface.DrawSketchRect(0, 0, 10, 10);
    surface.MoveSketchPen(0, 0);
    surface.DrawSketchLine(5, 5);
    EXPECT_TRUE(image.Image().isNull());
}

struct RectCase {
    const char* name;
    int x1, y1, x2, y2;
};

const RectCase kRectCases[] = {
    { "Ordinary", 2, 3, 9, 8 },
    { "WholeBitmap", 0, 0, 12, 10 },
    { "SinglePixel", 4, 4, 5, 5 },
    { "OneColumn", 3, 2, 4, 8 },
    { "OneRow", 2, 5, 9, 6 },
    { "TwoByTwo", 5, 5, 7, 7 },
    { "ThreeByThree", 5, 5, 8, 8 },
    { "OffTheTopLeft", -3, -2, 5, 4 },
    { "OffTheBottomRight", 8, 7, 15, 14 },
    { "FrameJustOutside", -1, -1, 13, 11 },
    { "FarBeyondEverySide", INT_MIN, INT_MIN, INT_MAX, INT_MAX },
    { "EntirelyRight", 12, 0, 20, 5 },
    { "EntirelyBelow", 0, 10, 5, 20 },
    { "EntirelyLeft", -8, 2, 0, 6 },
    { "NoWidth", 5, 2, 5, 8 },
    { "NoHeight", 2, 5, 8, 5 },
    { "Reversed", 9, 8, 2, 3 },
};

class RectPixels : public testing::TestWithParam<RectCase> { };

// Every pixel of the bitmap: the frame on columns x1 and x2 - 1 and rows y1 and y2 - 1 black, the
// inside white, the rest still the background.
void ExpectRectPixels(
    const QImage& bitmap, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb background)
{
    for (std::int64_t y = 0; y < bitmap.height(); ++y) {
        for (std::int64_t x = 0; x < bitmap.width(); ++x) {
            const bool inColumns = x >= x1 && x <= x2 - 1;
            const bool inRows = y >= y1 && y <= y2 - 1;
            const bool frame = inColumns && inRows && (x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1);
            const bool inside = x > x1 && x < x2 - 1 && y > y1 && y < y2 - 1;
            const QRgb expected = frame ? kBlack : inside ? kWhite : background;
            ASSERT_EQ(bitmap.pixel(int(x), int(y)), expected)
                << "at " << x << ", " << y << Picture(bitmap, bitmap.rect());
        }
    }
}

// The frame on columns x1 and x2 - 1 and rows y1 and y2 - 1 in the pen's black, the brush's white
// inside it, and everything else as it was: checked on a white and on a black bitmap.
TEST_P(RectPixels, FrameBlackInsideWhiteRestUntouched)
{
    const RectCase& c = GetParam();
    const std::int64_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    for (const QRgb background : { kWhite, kBlack }) {
        SCOPED_TRACE(background == kWhite ? "on white" : "on black");
        BitmapSketchImage image(kSmall);
        SketchCanvas& surface = image.GetSketchSurface();
        if (background == kWhite)
            PaintWhite(surface, kSmall);
        else
            PaintBlack(surface, kSmall);
        surface.DrawSketchRect(c.x1, c.y1, c.x2, c.y2);

        const QImage& bitmap = image.Image();
        ASSERT_EQ(bitmap.size(), kSmall);
        ASSERT_NO_FATAL_FAILURE(ExpectRectPixels(bitmap, x1, y1, x2, y2, background));
    }
}

INSTANTIATE_TEST_SUITE_P(BitmapSketchImage, RectPixels, testing::ValuesIn(kRectCases), RowName());

// A point in the bitmap's own pixels; at a ratio above 1 far-off logical points land beyond what
// QPoint holds.
struct DevicePoint {
    std::int64_t x;
    std::int64_t y;
    DevicePoint(std::int64_t atX, std::int64_t atY)
        : x(atX)
        , y(atY)
    {
    }
    DevicePoint(QPoint p) // NOLINT: a logical point at ratio 1 is a device point as it is
        : DevicePoint(p.x(), p.y())
    {
    }
};

bool Inside(const QImage& bitmap, DevicePoint p)
{
    return p.x >= 0 && p.y >= 0 && p.x < bitmap.width() && p.y < bitmap.height();
}

// Checks the pixels a line from `from` to `to` painted on an otherwise white bitmap: in every
// column (row, for a steep line) from the start up to but not including the end exactly one black
// pixel, less than a pixel from the ideal line (at most `clippedPixels` where the line is clipped:
// Qt works out afresh where it crosses the edge); nothing else. Where the ideal line leaves the
// bitmap, a column may hold none.
void ExpectThinLine(const QImage& bitmap, DevicePoint from, DevicePoint to, long double clippedPixels = 1.0L)
{
    const std::int64_t dx = to.x - from.x;
    const std::int64_t dy = to.y - from.y;
    const bool steep = std::llabs(dy) > std::llabs(dx);
    const std::int64_t run = steep ? dy : dx; // along the major axis
    const std::int64_t rise = steep ? dx : dy;
    const std::int64_t major0 = steep ? from.y : from.x;
    const std::int64_t minor0 = steep ? from.x : from.y;
    const int majorSize = steep ? bitmap.height() : bitmap.width();
    const int minorSize = steep ? bitmap.width() : bitmap.height();
    const bool clipped = !Inside(bitmap, from) || !Inside(bitmap, to);
    const auto pixel = [&](int major, int minor) {
        return steep ? bitmap.pixel(minor, major) : bitmap.pixel(major, minor);
    };

    for (int major = 0; major < majorSize; ++major) {
        const std::int64_t along = major - major0; // steps from the start toward the end
        const bool onLine = run > 0 ? along >= 0 && along < run : along <= 0 && along > run;
        int black = 0;
        for (int minor = 0; minor < minorSize; ++minor) {
            const QRgb colour = pixel(major, minor);
            ASSERT_TRUE(colour == kBlack || colour == kWhite) << Picture(bitmap, bitmap.rect());
            if (colour != kBlack)
                continue;
            ++black;
            ASSERT_TRUE(onLine) << "black outside the line at major " << major
                                << Picture(bitmap, bitmap.rect());
            // |minor - ideal| < 1 (<= 1), with ideal = minor0 + along * rise / run, in integers.
            __extension__ const __int128 off = __int128 { minor - minor0 } * run - __int128 { along } * rise;
            __extension__ const __int128 distance = off < 0 ? -off : off;
            ASSERT_TRUE(clipped ? static_cast<long double>(distance) <= clippedPixels * std::llabs(run)
                                : distance < std::llabs(run))
                << "pixel " << major << "/" << minor << " strays from the line"
                << Picture(bitmap, bitmap.rect());
        }
        ASSERT_LE(black, 1) << "at major " << major << Picture(bitmap, bitmap.rect());
        if (onLine) {
            // The ideal point of this column, if well inside the bitmap, must be painted.
            const long double ideal = minor0 + static_cast<long double>(along) * rise / run;
            if (ideal >= 1 && ideal <= minorSize - 2) {
                ASSERT_EQ(black, 1) << "gap at major " << major << Picture(bitmap, bitmap.rect());
            }
        }
    }
}

struct LineCase {
    const char* name;
    QPoint from;
    QPoint to;
};

const LineCase kLineCases[] = {
    { "Right", { 3, 5 }, { 15, 5 } },
    { "Left", { 15, 7 }, { 3, 7 } },
    { "Down", { 6, 2 }, { 6, 17 } },
    { "Up", { 8, 17 }, { 8, 2 } },
    { "DiagonalDownRight", { 2, 2 }, { 12, 12 } },
    { "DiagonalUpLeft", { 12, 12 }, { 2, 2 } },
    { "DiagonalUpRight", { 2, 17 }, { 12, 7 } },
    { "DiagonalDownLeft", { 12, 7 }, { 2, 17 } },
    { "ShallowRightDown", { 1, 3 }, { 18, 9 } },
    { "ShallowLeftUp", { 18, 9 }, { 1, 3 } },
    { "ShallowRightUp", { 1, 15 }, { 18, 10 } },
    { "ShallowLeftDown", { 18, 10 }, { 1, 15 } },
    { "SteepDownRight", { 4, 1 }, { 9, 18 } },
    { "SteepUpLeft", { 9, 18 }, { 4, 1 } },
    { "SteepDownLeft", { 14, 1 }, { 9, 18 } },
    { "SteepUpRight", { 9, 18 }, { 14, 1 } },
    { "OneStepRight", { 5, 5 }, { 6, 5 } },
    { "OneStepUpLeft", { 5, 5 }, { 4, 4 } },
    { "KnightUp", { 5, 5 }, { 6, 3 } },
    // Ends outside the bitmap: clipped, the visible part drawn as usual.
    { "FromOutsideLeft", { -10, 5 }, { 5, 5 } },
    { "ToOutsideBottom", { 3, 3 }, { 17, 40 } },
    { "AcrossFromCornerToCorner", { -5, -5 }, { 25, 25 } },
    { "FarLeftAlongARow", { 5, 5 }, { INT_MIN, 5 } },
    { "FarDownAlongAColumn", { 5, 5 }, { 5, INT_MAX } },
    { "FarToTheCornerUpRight", { 3, 16 }, { INT_MAX, INT_MIN } },
    { "FarToFar", { INT_MIN, INT_MIN }, { INT_MAX, INT_MAX } },
    { "EntirelyOutside", { -5, 2 }, { -1, 30 } },
};

class LinePixels : public testing::TestWithParam<LineCase> { };

TEST_P(LinePixels, StartPaintedEndNotOnePixelPerStep)
{
    const LineCase& c = GetParam();
    WhiteBitmap white(QSize(20, 20));
    SketchCanvas& surface = white.surface;
    surface.MoveSketchPen(c.from.x(), c.from.y());
    surface.DrawSketchLine(c.to.x(), c.to.y());

    const QImage& bitmap = white.Bitmap();
    if (bitmap.rect().contains(c.from)) {
        EXPECT_TRUE(IsBlack(bitmap, c.from.x(), c.from.y())) << Picture(bitmap, bitmap.rect());
    }
    if (bitmap.rect().contains(c.to)) {
        EXPECT_FALSE(IsBlack(bitmap, c.to.x(), c.to.y())) << Picture(bitmap, bitmap.rect());
    }
    ExpectThinLine(bitmap, c.from, c.to);
}

INSTANTIATE_TEST_SUITE_P(BitmapSketchImage, LinePixels, testing::ValuesIn(kLineCases), RowName());

TEST(BitmapSketchImage, RandomLinesKeepTheLineRules)
{
    const QSize size(24, 18);
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> inside(0, 23);
    std::uniform_int_distribution<int> around(-30, 50);
    for (int i = 0; i < 3000; ++i) {
        // Half of them from and to points inside, half with ends anywhere around the bitmap.
        auto& pick = i % 2 == 0 ? inside : around;
        const QPoint from(pick(random), pick(random) * 3 / 4);
        const QPoint to(pick(random), pick(random) * 3 / 4);
        SCOPED_TRACE(testing::Message()
            << "(" << from.x() << ", " << from.y() << ") to (" << to.x() << ", " << to.y() << ")");
        WhiteBitmap white(size);
        white.surface.MoveSketchPen(from.x(), from.y());
        white.surface.DrawSketchLine(to.x(), to.y());
        const QImage& bitmap = white.Bitmap();
        if (from != to && bitmap.rect().contains(from)) {
            ASSERT_TRUE(IsBlack(bitmap, from.x(), from.y())) << Picture(bitmap, bitmap.rect());
        }
        if (bitmap.rect().contains(to)) {
            ASSERT_FALSE(IsBlack(bitmap, to.x(), to.y())) << Picture(bitmap, bitmap.rect());
        }
        ASSERT_NO_FATAL_FAILURE(ExpectThinLine(bitmap, from, to));
    }
}

TEST(BitmapSketchImage, MovePaintsNothingAndLinesGoOnFromTheCurrentPosition)
{
    WhiteBitmap white(QSize(20, 20));
    SketchCanvas& surface = white.surface;
    const QImage before = white.Bitmap().copy();

    surface.MoveSketchPen(3, 3);
    EXPECT_EQ(white.Bitmap(), before);
    // A rectangle neither uses nor moves the current position.
    surface.DrawSketchRect(10, 10, 13, 13);
    surface.DrawSketchLine(8, 3);
    surface.DrawSketchLine(8, 9);
    surface.DrawSketchLine(3, 3); // a closed triangle: every corner painted by the line leaving it

    const QImage& bitmap = white.Bitmap();
    for (int x = 3; x < 8; ++x)
        EXPECT_TRUE(IsBlack(bitmap, x, 3)) << x << Picture(bitmap, bitmap.rect());
    for (int y = 3; y < 9; ++y)
        EXPECT_TRUE(IsBlack(bitmap, 8, y)) << y << Picture(bitmap, bitmap.rect());
    EXPECT_TRUE(IsBlack(bitmap, 8, 9)) << Picture(bitmap, bitmap.rect());
    EXPECT_TRUE(IsBlack(bitmap, 3, 3)) << Picture(bitmap, bitmap.rect());
    EXPECT_TRUE(IsBlack(bitmap, 10, 10)); // the rectangle's frame
    EXPECT_FALSE(IsBlack(bitmap, 11, 11));
}

TEST(BitmapSketchImage, LineToTheCurrentPositionPaintsNothing)
{
    WhiteBitmap white(QSize(20, 20));
    SketchCanvas& surface = white.surface;
    const QImage before = white.Bitmap().copy();

    surface.MoveSketchPen(5, 5);
    surface.DrawSketchLine(5, 5);
    EXPECT_EQ(white.Bitmap(), before);
    // The pen is still at (5, 5).
    surface.DrawSketchLine(5, 8);
    EXPECT_TRUE(IsBlack(white.Bitmap(), 5, 5));
}

TEST(BitmapSketchImage, PenStartsAtTheOrigin)
{
    WhiteBitmap white(QSize(20, 20));
    SketchCanvas& surface = white.surface;
    surface.DrawSketchLine(6, 0);
    const QImage& bitmap = white.Bitmap();
    for (int x = 0; x < 6; ++x)
        EXPECT_TRUE(IsBlack(bitmap, x, 0)) << x;
    EXPECT_FALSE(IsBlack(bitmap, 6, 0));
}

// The screen's ratio: the bitmap holds the control's logical size in device pixels and paints the
// same rectangles and lines, mapped to the device pixels of their logical corners and ends.

struct RatioSizeCase {
    const char* name;
    QSize control;
    qreal ratio;
    QSize bitmap;
};

const RatioSizeCase kRatioSizeCases[] = {
    { "LaidOutAt2", { 640, 320 }, 2.0, { 1280, 640 } },
    { "LaidOutAt1_5", { 640, 320 }, 1.5, { 960, 480 } },
    { "OddAt1_5HalvesRoundUp", { 641, 321 }, 1.5, { 962, 482 } },
    { "At1_25", { 12, 10 }, 1.25, { 15, 13 } },
    { "OnePixelAt1_5", { 1, 1 }, 1.5, { 2, 2 } },
    { "ScaledLayoutAt1_75", { 512, 256 }, 1.75, { 896, 448 } },
};

class RatioSize : public testing::TestWithParam<RatioSizeCase> { };

TEST_P(RatioSize, BitmapInDevicePixelsCarriesTheRatioAndIsWhite)
{
    const RatioSizeCase& c = GetParam();
    BitmapSketchImage image(c.control, c.ratio);
    EXPECT_EQ(image.Width(), c.control.width()); // the sketch itself still works in logical pixels
    EXPECT_EQ(image.Height(), c.control.height());
    image.GetSketchSurface();
    const QImage& bitmap = image.Image();
    ASSERT_EQ(bitmap.size(), c.bitmap);
    EXPECT_EQ(bitmap.devicePixelRatio(), c.ratio);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            ASSERT_EQ(bitmap.pixel(x, y), kWhite) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(BitmapSketchImage, RatioSize, testing::ValuesIn(kRatioSizeCases), RowName());

TEST(BitmapSketchImage, RatioThatMeansNothingCountsAsOne)
{
    const double unusable[]
        = { 0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };
    for (const double ratio : unusable) {
        SCOPED_TRACE(ratio);
        BitmapSketchImage image(kSmall, ratio);
        image.GetSketchSurface();
        EXPECT_EQ(image.Image().size(), kSmall);
        EXPECT_EQ(image.Image().devicePixelRatio(), 1.0);
    }
}

TEST(BitmapSketchImage, MovedToAScreenOfAnotherRatioTheBitmapIsMadeAfreshAtTheFirstSize)
{
    QSize control(20, 10);
    qreal ratio = 1.0;
    BitmapSketchImage image([&control] { return control; }, [&ratio] { return ratio; });
    SketchCanvas& surface = image.GetSketchSurface();
    surface.DrawSketchRect(0, 0, 20, 10);
    ASSERT_EQ(image.Image().size(), QSize(20, 10));

    control = QSize(30, 30); // the control's size no longer counts once the bitmap exists
    ratio = 2.0;
    EXPECT_EQ(&image.GetSketchSurface(), &surface);
    const QImage& bitmap = image.Image();
    ASSERT_EQ(bitmap.size(), QSize(40, 20));
    EXPECT_EQ(bitmap.devicePixelRatio(), 2.0);
    EXPECT_EQ(bitmap.pixel(0, 0), kWhite) << "nothing of the old bitmap";

    // The same ratio again keeps the bitmap and what is on it.
    surface.DrawSketchRect(0, 0, 20, 10);
    image.GetSketchSurface();
    EXPECT_EQ(image.Image().size(), QSize(40, 20));
    EXPECT_TRUE(IsBlack(image.Image(), 39, 19)) << Picture(image.Image(), image.Image().rect());
}

// All black at any ratio up to 2: rectangles one logical column wide are one or two device
// columns wide, all frame.
void PaintBlackColumns(SketchCanvas& canvas, QSize size)
{
    for (int x = 0; x < size.width(); ++x)
        canvas.DrawSketchRect(x, 0, x + 1, size.height());
}

class RectPixelsAtRatio : public testing::TestWithParam<std::tuple<RectCase, Ratio>> { };

// The frame on the device columns of x1 and x2, less one, and the device rows of y1 and y2, less
// one: one device pixel wide, whatever the ratio.
TEST_P(RectPixelsAtRatio, FrameOneDevicePixelWide)
{
    const auto& [c, ratio] = GetParam();
    const std::int64_t x1 = ratio.Device(c.x1), y1 = ratio.Device(c.y1);
    const std::int64_t x2 = ratio.Device(c.x2), y2 = ratio.Device(c.y2);
    for (const QRgb background : { kWhite, kBlack }) {
        SCOPED_TRACE(background == kWhite ? "on white" : "on black");
        BitmapSketchImage image(kSmall, ratio.Value());
        SketchCanvas& surface = image.GetSketchSurface();
        if (background == kWhite)
            PaintWhite(surface, kSmall);
        else
            PaintBlackColumns(surface, kSmall);
        surface.DrawSketchRect(c.x1, c.y1, c.x2, c.y2);

        const QImage& bitmap = image.Image();
        ASSERT_EQ(bitmap.width(), ratio.Device(kSmall.width()));
        ASSERT_EQ(bitmap.height(), ratio.Device(kSmall.height()));
        ASSERT_NO_FATAL_FAILURE(ExpectRectPixels(bitmap, x1, y1, x2, y2, background));
    }
}

INSTANTIATE_TEST_SUITE_P(BitmapSketchImage, RectPixelsAtRatio,
    testing::Combine(testing::ValuesIn(kRectCases), testing::ValuesIn(kRatios)), RowName());

class LinePixelsAtRatio : public testing::TestWithParam<std::tuple<LineCase, Ratio>> { };

// The line runs between the device pixels of its logical ends, one device pixel thick: no
// enlarged staircase.
TEST_P(LinePixelsAtRatio, ThinBetweenTheDevicePixelsOfItsEnds)
{
    const auto& [c, ratio] = GetParam();
    WhiteBitmap white(QSize(20, 20), ratio.Value());
    white.surface.MoveSketchPen(c.from.x(), c.from.y());
    white.surface.DrawSketchLine(c.to.x(), c.to.y());

    const QImage& bitmap = white.Bitmap();
    const DevicePoint from(ratio.Device(c.from.x()), ratio.Device(c.from.y()));
    const DevicePoint to(ratio.Device(c.to.x()), ratio.Device(c.to.y()));
    if (Inside(bitmap, from)) {
        EXPECT_TRUE(IsBlack(bitmap, int(from.x), int(from.y))) << Picture(bitmap, bitmap.rect());
    }
    if (Inside(bitmap, to)) {
        EXPECT_FALSE(IsBlack(bitmap, int(to.x), int(to.y))) << Picture(bitmap, bitmap.rect());
    }
    ExpectThinLine(bitmap, from, to);
}

INSTANTIATE_TEST_SUITE_P(BitmapSketchImage, LinePixelsAtRatio,
    testing::Combine(testing::ValuesIn(kLineCases), testing::ValuesIn(kRatios)), RowName());

class RandomLinesAtRatio : public testing::TestWithParam<Ratio> { };

TEST_P(RandomLinesAtRatio, KeepTheLineRulesInDevicePixels)
{
    const Ratio& ratio = GetParam();
    const QSize size(24, 18);
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> inside(0, 23);
    std::uniform_int_distribution<int> around(-30, 50);
    for (int i = 0; i < 1000; ++i) {
        auto& pick = i % 2 == 0 ? inside : around;
        const QPoint logicalFrom(pick(random), pick(random) * 3 / 4);
        const QPoint logicalTo(pick(random), pick(random) * 3 / 4);
        SCOPED_TRACE(testing::Message() << "(" << logicalFrom.x() << ", " << logicalFrom.y() << ") to ("
                                        << logicalTo.x() << ", " << logicalTo.y() << ")");
        WhiteBitmap white(size, ratio.Value());
        white.surface.MoveSketchPen(logicalFrom.x(), logicalFrom.y());
        white.surface.DrawSketchLine(logicalTo.x(), logicalTo.y());
        const QImage& bitmap = white.Bitmap();
        const DevicePoint from(ratio.Device(logicalFrom.x()), ratio.Device(logicalFrom.y()));
        const DevicePoint to(ratio.Device(logicalTo.x()), ratio.Device(logicalTo.y()));
        if (logicalFrom != logicalTo && Inside(bitmap, from)) {
            ASSERT_TRUE(IsBlack(bitmap, int(from.x), int(from.y))) << Picture(bitmap, bitmap.rect());
        }
        if (Inside(bitmap, to)) {
            ASSERT_FALSE(IsBlack(bitmap, int(to.x), int(to.y))) << Picture(bitmap, bitmap.rect());
        }
        // Where Qt re-enters a clipped line it can land a hundredth of a pixel beyond the pixel
        // (seen at every ratio, 1 included, over many more random lines than these).
        ASSERT_NO_FATAL_FAILURE(ExpectThinLine(bitmap, from, to, 1.25L));
    }
}

INSTANTIATE_TEST_SUITE_P(BitmapSketchImage, RandomLinesAtRatio, testing::ValuesIn(kRatios), RowName());

}
