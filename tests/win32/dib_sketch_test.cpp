// The sketch drawn through the window's GDI bitmap (Rectangle, MoveToEx, LineTo into a DIB
// section) paints exactly the pixels the Linux bitmap paints: the same table of miters and sizes,
// compared pixel for pixel with the file the Linux test keeps (tests/sketch/golden_sketches.h).
#include "common/row_name.h"
#include "sketch/golden_sketches.h"
#include "sketch/sketch.h"
#include "win32/dib_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name
} // namespace
namespace tavrelo::golden {
using tavrelo::PrintTo; // the rows of the shared table print as their names too
} // namespace tavrelo::golden
namespace {

constexpr std::uint32_t kBlack = 0x000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFu;

class GdiSketch : public testing::TestWithParam<golden::SketchCase> { };

TEST_P(GdiSketch, PaintsThePixelsOfTheLinuxBitmap)
{
    const golden::SketchCase& c = GetParam();
    win32::DibSketchImage image([&] { return SIZE { c.width, c.height }; });
    DrawGehrung(image, c.m);
    ASSERT_EQ(image.BitmapSize().cx, c.width);
    ASSERT_EQ(image.BitmapSize().cy, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_TRUE(image.Pixel(x, y) == kBlack || image.Pixel(x, y) == kWhite)
                << x << ", " << y << ": " << std::hex << image.Pixel(x, y);
    const auto kept = golden::ReadFile(TAVRELO_SKETCH_GOLDEN);
    const auto found = kept.find(golden::CaseHeader(c));
    ASSERT_NE(found, kept.end()) << "no " << golden::CaseHeader(c) << " in " << TAVRELO_SKETCH_GOLDEN;
    const std::string painted
        = golden::Rows(c.width, c.height, [&](int x, int y) { return image.Pixel(x, y) == kBlack; });
    EXPECT_EQ(painted, found->second) << golden::FirstDifference(found->second, painted);
}

INSTANTIATE_TEST_SUITE_P(Sketch, GdiSketch, testing::ValuesIn(golden::SketchCases()), RowName());

// A second sketch on the same bitmap leaves nothing of the first: the redraw as the window does it.
TEST(GdiSketch, RedrawLeavesThePixelsOfTheLastSketchOnly)
{
    const auto kept = golden::ReadFile(TAVRELO_SKETCH_GOLDEN);
    const auto cases = golden::SketchCases();
    win32::DibSketchImage image([] { return SIZE { 640, 320 }; });
    for (const golden::SketchCase& c : cases) {
        if (c.width != 640 || c.height != 320)
            continue;
        SCOPED_TRACE(c.name);
        DrawGehrung(image, c.m);
        const std::string painted
            = golden::Rows(640, 320, [&](int x, int y) { return image.Pixel(x, y) == kBlack; });
        EXPECT_EQ(painted, kept.at(golden::CaseHeader(c)));
    }
}

} // namespace
