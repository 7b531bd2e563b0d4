// The miter sketch painted on a real bitmap.
#include "common/row_name.h"
#include "pixels.h"
#include "sketch/qimage_image.h"
#include "sketch/recording.h"
#include "sketch/sketch.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

constexpr QSize kLaidOut(640, 320);

// A, B, C, D, A, E, F, B as the sketch passes them to the surface.
std::vector<QPoint> Outline(QSize size, double m)
{
    RecordingSketchImage recording(size.width(), size.height());
    DrawGehrung(recording, m);
    std::vector<QPoint> points;
    for (const SketchCall& call : recording.Calls())
        if (call.kind != SketchCall::Kind::Rect)
            points.emplace_back(call.x1, call.y1);
    return points;
}

void ExpectOnlyBlackAndWhite(const QImage& bitmap)
{
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb pixel = bitmap.pixel(x, y);
            ASSERT_TRUE(pixel == kBlack || pixel == kWhite) << x << ", " << y << ": " << std::hex << pixel;
        }
}

void ExpectFrameOnTheOutermostPixels(const QImage& bitmap)
{
    for (int x = 0; x < bitmap.width(); ++x) {
        ASSERT_TRUE(IsBlack(bitmap, x, 0)) << x;
        ASSERT_TRUE(IsBlack(bitmap, x, bitmap.height() - 1)) << x;
    }
    for (int y = 0; y < bitmap.height(); ++y) {
        ASSERT_TRUE(IsBlack(bitmap, 0, y)) << y;
        ASSERT_TRUE(IsBlack(bitmap, bitmap.width() - 1, y)) << y;
    }
}

// Every pixel inside the frame but outside `drawing` is white.
void ExpectWhiteOutside(const QImage& bitmap, QRect drawing)
{
    for (int y = 1; y < bitmap.height() - 1; ++y)
        for (int x = 1; x < bitmap.width() - 1; ++x)
            if (!drawing.contains(x, y)) {
                ASSERT_EQ(bitmap.pixel(x, y), kWhite) << x << ", " << y;
            }
}

struct DrawnMiter {
    const char* name;
    double m;
};

const DrawnMiter kDrawnMiters[] = {
    { "Miter45", 45.0 },
    { "Miter60", 60.0 },
    { "Miter30", 30.0 },
    { "Miter10", 10.0 },
    { "Miter5", 5.0 },
    { "Miter15", 15.0 },
    { "Miter15_01", 15.01 },
    { "Miter75", 75.0 },
    { "Miter90", 90.0 },
};

class SketchPixels : public testing::TestWithParam<DrawnMiter> { };

TEST_P(SketchPixels, BlackOutlineOnWhiteInsideTheFrame)
{
    const double m = GetParam().m;
    const QImage bitmap = DrawnOnce(kLaidOut, m);
    ASSERT_EQ(bitmap.size(), kLaidOut);
    ExpectOnlyBlackAndWhite(bitmap);
    ExpectFrameOnTheOutermostPixels(bitmap);

    const std::vector<QPoint> outline = Outline(kLaidOut, m);
    ASSERT_EQ(outline.size(), 8u);
    QRect drawing;
    for (const QPoint& vertex : outline) {
        EXPECT_TRUE(IsBlack(bitmap, vertex.x(), vertex.y())) << vertex.x() << ", " << vertex.y();
        drawing |= QRect(vertex, QSize(1, 1));
    }
    ExpectWhiteOutside(bitmap, drawing);
    // The lower board's outer edge on the base line, A back to D's column.
    for (int x = outline[3].x(); x <= outline[0].x(); ++x)
        EXPECT_TRUE(IsBlack(bitmap, x, outline[0].y())) << x;
}

INSTANTIATE_TEST_SUITE_P(Sketch, SketchPixels, testing::ValuesIn(kDrawnMiters), RowName());

TEST(SketchPixels, BelowFiveOnlyTheFrameIsLeft)
{
    for (const double m : { 4.99, 0.0, -10.0 }) {
        SCOPED_TRACE(m);
        const QImage bitmap = DrawnOnce(kLaidOut, m);
        ExpectOnlyBlackAndWhite(bitmap);
        ExpectFrameOnTheOutermostPixels(bitmap);
        ExpectWhiteOutside(bitmap, QRect());
    }
}

TEST(SketchPixels, NothingOfThePreviousSketchRemains)
{
    const double pairs[][2]
        = { { 60.0, 30.0 }, { 30.0, 60.0 }, { 5.0, 90.0 }, { 90.0, 5.0 }, { 45.0, 4.99 }, { 10.0, 15.01 } };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << pair[0] << " then " << pair[1]);
        BitmapSketchImage image(kLaidOut);
        DrawGehrung(image, pair[0]);
        const QImage first = image.Image().copy();
        DrawGehrung(image, pair[1]);
        EXPECT_NE(image.Image(), first);
        EXPECT_EQ(image.Image(), DrawnOnce(kLaidOut, pair[1]));
    }
}

TEST(SketchPixels, EveryMiterFromFiveToNinetyStaysInsideTheLaidOutImage)
{
    BitmapSketchImage image(kLaidOut);
    for (int hundredths = 500; hundredths <= 9000; ++hundredths) {
        const double m = hundredths / 100.0; // the double nearest to the typed angle
        SCOPED_TRACE(m);
        DrawGehrung(image, m);
        const std::vector<QPoint> outline = Outline(kLaidOut, m);
        ASSERT_EQ(outline.size(), 8u);
        for (const QPoint& vertex : outline) {
            ASSERT_GE(vertex.x(), 20);
            ASSERT_LE(vertex.x(), 630);
            ASSERT_GE(vertex.y(), 5);
            ASSERT_LE(vertex.y(), 310);
            ASSERT_TRUE(IsBlack(image.Image(), vertex.x(), vertex.y())) << vertex.x() << ", " << vertex.y();
        }
    }
}

TEST(SketchPixels, CutLeavingTheImageIsClippedAtItsEdge)
{
    const QSize size(512, 256);
    const QImage bitmap = DrawnOnce(size, 5.0);
    ExpectOnlyBlackAndWhite(bitmap);
    ExpectFrameOnTheOutermostPixels(bitmap);
    const std::vector<QPoint> outline = Outline(size, 5.0);
    ASSERT_EQ(outline.size(), 8u);
    const QPoint a = outline[0];
    const QPoint b = outline[1];
    ASSERT_EQ(b, QPoint(-70, 196));
    for (const QPoint& vertex : outline)
        if (bitmap.rect().contains(vertex)) {
            EXPECT_TRUE(IsBlack(bitmap, vertex.x(), vertex.y())) << vertex.x() << ", " << vertex.y();
        }
    // The cut from A runs to the left edge: each column on its way has a black pixel at most one
    // pixel from the ideal line.
    for (int x = 1; x <= a.x(); ++x) {
        const double ideal = a.y() + double(x - a.x()) * (b.y() - a.y()) / (b.x() - a.x());
        const int nearest = int(std::lround(ideal));
        EXPECT_TRUE(
            IsBlack(bitmap, x, nearest - 1) || IsBlack(bitmap, x, nearest) || IsBlack(bitmap, x, nearest + 1))
            << x;
    }
}

// The sketch on a screen with more device pixels: the outline between the vertices mapped to
// device pixels (doubled at 2), one device pixel thick.

struct DeviceVertex {
    std::int64_t x;
    std::int64_t y;
};

// The device pixel a black pixel belongs to if it lies on the line from a to b: within its extent
// along the major axis and less than a pixel off the ideal line across it.
bool OnLine(std::int64_t x, std::int64_t y, DeviceVertex a, DeviceVertex b)
{
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    const bool steep = std::llabs(dy) > std::llabs(dx);
    const std::int64_t run = steep ? dy : dx;
    const std::int64_t rise = steep ? dx : dy;
    const std::int64_t along = steep ? y - a.y : x - a.x;
    const std::int64_t across = steep ? x - a.x : y - a.y;
    if (run == 0)
        return along == 0 && across == 0;
    if (run > 0 ? along < 0 || along > run : along > 0 || along < run)
        return false;
    return std::llabs(across * run - along * rise) < std::llabs(run);
}

double DistanceTo(std::int64_t x, std::int64_t y, DeviceVertex v)
{
    return std::hypot(double(x - v.x), double(y - v.y));
}

// A two-by-two block of black other than where two lines meet: what a line thicker than one pixel,
// or an enlarged staircase, leaves. Lines that meet at an angle a run within two pixels of each
// other for up to 3 / sin(a) pixels from their vertex; the sharpest angle of the sketch is the
// miter angle m itself, at A.
std::optional<QPoint> BlockAwayFromTheVertices(
    const QImage& bitmap, const std::vector<DeviceVertex>& outline, double m)
{
    const double nearVertex = 3.0 / std::sin(m * std::numbers::pi / 180.0) + 1.0;
    for (int y = 0; y + 1 < bitmap.height(); ++y)
        for (int x = 0; x + 1 < bitmap.width(); ++x) {
            if (!(IsBlack(bitmap, x, y) && IsBlack(bitmap, x + 1, y) && IsBlack(bitmap, x, y + 1)
                    && IsBlack(bitmap, x + 1, y + 1)))
                continue;
            bool atAVertex = false;
            for (const DeviceVertex& v : outline)
                atAVertex = atAVertex || DistanceTo(x, y, v) <= nearVertex;
            if (!atAVertex)
                return QPoint(x, y);
        }
    return std::nullopt;
}

class SketchPixelsAtRatio : public testing::TestWithParam<std::tuple<DrawnMiter, Ratio>> { };

TEST_P(SketchPixelsAtRatio, ThinOutlineBetweenTheDeviceVertices)
{
    const auto& [miter, ratio] = GetParam();
    const QImage bitmap = DrawnOnce(kLaidOut, miter.m, ratio.Value());
    ASSERT_EQ(bitmap.width(), ratio.Device(kLaidOut.width()));
    ASSERT_EQ(bitmap.height(), ratio.Device(kLaidOut.height()));
    EXPECT_EQ(bitmap.devicePixelRatio(), ratio.Value());
    ExpectOnlyBlackAndWhite(bitmap);
    ExpectFrameOnTheOutermostPixels(bitmap);

    std::vector<DeviceVertex> outline;
    for (const QPoint& vertex : Outline(kLaidOut, miter.m))
        outline.push_back({ ratio.Device(vertex.x()), ratio.Device(vertex.y()) });
    ASSERT_EQ(outline.size(), 8u);
    for (const DeviceVertex& v : outline)
        EXPECT_TRUE(IsBlack(bitmap, int(v.x), int(v.y))) << v.x << ", " << v.y;

    // Inside the frame every black pixel lies on one of the seven lines.
    for (int y = 1; y < bitmap.height() - 1; ++y)
        for (int x = 1; x < bitmap.width() - 1; ++x) {
            if (!IsBlack(bitmap, x, y))
                continue;
            bool onOutline = false;
            for (std::size_t i = 0; i + 1 < outline.size() && !onOutline; ++i)
                onOutline = OnLine(x, y, outline[i], outline[i + 1]);
            ASSERT_TRUE(onOutline) << "black off the outline at " << x << ", " << y
                                   << Picture(bitmap, QRect(x - 6, y - 6, 13, 13));
        }

    // No gaps: every device column (row, for a steep line) of every line has its black pixel.
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const DeviceVertex a = outline[i];
        const DeviceVertex b = outline[i + 1];
        const bool steep = std::llabs(b.y - a.y) > std::llabs(b.x - a.x);
        const std::int64_t run = steep ? b.y - a.y : b.x - a.x;
        const std::int64_t step = run > 0 ? 1 : -1;
        for (std::int64_t along = 0; along != run; along += step) {
            const std::int64_t major = (steep ? a.y : a.x) + along;
            const long double ideal = (steep ? a.x : a.y)
                + static_cast<long double>(along) * (steep ? b.x - a.x : b.y - a.y) / run;
            const std::int64_t low = static_cast<std::int64_t>(std::floor(ideal));
            bool painted = false;
            for (const std::int64_t minor : { low, low + 1 })
                painted = painted
                    || (steep ? IsBlack(bitmap, int(minor), int(major))
                              : IsBlack(bitmap, int(major), int(minor)));
            ASSERT_TRUE(painted) << "gap in line " << i << " at " << major;
        }
    }

    // One device pixel thick: no enlarged staircase.
    const std::optional<QPoint> block = BlockAwayFromTheVertices(bitmap, outline, miter.m);
    EXPECT_FALSE(block) << "a two-by-two block of black at " << block->x() << ", " << block->y()
                        << Picture(bitmap, QRect(*block - QPoint(6, 6), QSize(13, 13)));
}

INSTANTIATE_TEST_SUITE_P(Sketch, SketchPixelsAtRatio,
    testing::Combine(testing::ValuesIn(kDrawnMiters), testing::ValuesIn(kRatios)), RowName());

TEST(SketchPixelsAtRatio, AtTwoTheVerticesAreDoubled)
{
    // The worked example at 60 degrees: A (320, 310), B (291, 260), E (470, 50), F (427, 25).
    const QImage bitmap = DrawnOnce(kLaidOut, 60.0, 2.0);
    ASSERT_EQ(bitmap.size(), QSize(1280, 640));
    for (const QPoint& vertex : { QPoint(640, 620), QPoint(582, 520), QPoint(40, 520), QPoint(40, 620),
             QPoint(940, 100), QPoint(854, 50) })
        EXPECT_TRUE(IsBlack(bitmap, vertex.x(), vertex.y())) << vertex.x() << ", " << vertex.y();
    // The base line from D to A is one device row: the rows above and below it stay white (up to
    // where the cut rises from A, over B's column).
    for (int x = 41; x < 640; ++x)
        EXPECT_TRUE(IsBlack(bitmap, x, 620)) << x;
    for (int x = 41; x < 582; ++x) {
        EXPECT_FALSE(IsBlack(bitmap, x, 619)) << x;
        EXPECT_FALSE(IsBlack(bitmap, x, 621)) << x;
    }
    // The board's end C to D is one device column.
    for (int y = 521; y < 620; ++y) {
        EXPECT_TRUE(IsBlack(bitmap, 40, y)) << y;
        EXPECT_FALSE(IsBlack(bitmap, 39, y)) << y;
        EXPECT_FALSE(IsBlack(bitmap, 41, y)) << y;
    }
}

// What the window showed before the bitmap had the screen's pixels: the sketch drawn at the
// logical size and enlarged. Its diagonals are staircases of two-by-two blocks, which the check
// above finds.
TEST(SketchPixelsAtRatio, EnlargedLogicalSketchShowsBlocks)
{
    const QImage enlarged = DrawnOnce(kLaidOut, 60.0).scaled(kLaidOut * 2);
    std::vector<DeviceVertex> outline;
    for (const QPoint& vertex : Outline(kLaidOut, 60.0))
        outline.push_back({ 2 * vertex.x(), 2 * vertex.y() });
    EXPECT_TRUE(BlockAwayFromTheVertices(enlarged, outline, 60.0));
}

TEST(SketchPixelsAtRatio, BelowFiveOnlyTheOutermostDevicePixelsAreBlack)
{
    for (const Ratio& ratio : kRatios) {
        SCOPED_TRACE(ratio.name);
        const QImage bitmap = DrawnOnce(kLaidOut, 4.99, ratio.Value());
        ExpectOnlyBlackAndWhite(bitmap);
        ExpectFrameOnTheOutermostPixels(bitmap);
        ExpectWhiteOutside(bitmap, QRect());
    }
}

}
