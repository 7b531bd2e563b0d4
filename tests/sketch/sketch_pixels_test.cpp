// The miter sketch painted on a real bitmap.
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
#include <string>
#include <vector>

namespace {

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

INSTANTIATE_TEST_SUITE_P(Sketch, SketchPixels, testing::ValuesIn(kDrawnMiters),
    [](const auto& row) { return std::string(row.param.name); });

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

}
