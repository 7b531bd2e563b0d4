// The sketch's pixels on the Linux bitmap, held in the file the Windows build compares its GDI
// bitmap with (golden_sketches.h). After a deliberate change of the sketch or the bitmap, write the
// file afresh: TAVRELO_WRITE_SKETCH_GOLDEN=1 tavrelo_sketch_bitmap_test --gtest_filter='GoldenSketch*'
#include "common/row_name.h"
#include "golden_sketches.h"
#include "pixels.h"
#include "sketch/sketch.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSize>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name
} // namespace
namespace tavrelo::golden {
using tavrelo::PrintTo; // the rows of the shared table print as their names too
} // namespace tavrelo::golden
namespace {

std::string Painted(const golden::SketchCase& c)
{
    const QImage bitmap = DrawnOnce(QSize(c.width, c.height), c.m);
    return golden::Rows(c.width, c.height, [&](int x, int y) { return IsBlack(bitmap, x, y); });
}

void WriteFile()
{
    std::ofstream out(TAVRELO_SKETCH_GOLDEN);
    out << "# The miter sketch as the Linux bitmap paints it: tests/sketch/golden_sketches.h\n";
    for (const golden::SketchCase& c : golden::SketchCases())
        out << golden::CaseHeader(c) << "\n" << Painted(c) << "end\n";
}

class GoldenSketch : public testing::TestWithParam<golden::SketchCase> { };

TEST_P(GoldenSketch, BitmapPaintsThePixelsTheFileHolds)
{
    const golden::SketchCase& c = GetParam();
    const QImage bitmap = DrawnOnce(QSize(c.width, c.height), c.m);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_TRUE(bitmap.pixel(x, y) == kBlack || bitmap.pixel(x, y) == kWhite) << x << ", " << y;
    const auto kept = golden::ReadFile(TAVRELO_SKETCH_GOLDEN);
    const auto found = kept.find(golden::CaseHeader(c));
    ASSERT_NE(found, kept.end()) << "no " << golden::CaseHeader(c) << " in " << TAVRELO_SKETCH_GOLDEN;
    const std::string painted = Painted(c);
    EXPECT_EQ(painted, found->second) << golden::FirstDifference(found->second, painted);
}

INSTANTIATE_TEST_SUITE_P(Sketch, GoldenSketch, testing::ValuesIn(golden::SketchCases()), RowName());

// The file holds the table's cases and no others, so the Windows build compares every one. Asked
// to, it is first written afresh from this bitmap.
TEST(GoldenSketchFile, HoldsExactlyTheTablesCases)
{
    const char* write = std::getenv("TAVRELO_WRITE_SKETCH_GOLDEN");
    if (write != nullptr && std::string(write) == "1")
        WriteFile();
    const auto kept = golden::ReadFile(TAVRELO_SKETCH_GOLDEN);
    for (const golden::SketchCase& c : golden::SketchCases())
        EXPECT_EQ(kept.count(golden::CaseHeader(c)), 1u) << c.name;
    EXPECT_EQ(kept.size(), golden::SketchCases().size());
}

} // namespace
