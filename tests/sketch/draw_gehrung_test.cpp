// The miter sketch as surface calls: one clear, and for a miter of 5 degrees or more one move and
// seven lines through A, B, C, D, A, E, F, B.
#include "calc/degrees.h"
#include "common/bits.h"
#include "common/row_name.h"
#include "sketch/recording.h"
#include "sketch/sketch.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using namespace tavrelo;

namespace {
using tavrelo::PrintTo; // a row prints as its name

struct Point {
    int x;
    int y;
};

std::vector<SketchCall> Clear(int width, int height)
{
    return { { SketchCall::Kind::Rect, 0, 0, width, height } };
}

std::vector<SketchCall> Sketch(int width, int height, Point a, Point b, Point c, Point d, Point e, Point f)
{
    std::vector<SketchCall> calls = Clear(width, height);
    calls.push_back({ SketchCall::Kind::Move, a.x, a.y, 0, 0 });
    for (const Point& p : { b, c, d, a, e, f, b })
        calls.push_back({ SketchCall::Kind::Line, p.x, p.y, 0, 0 });
    return calls;
}

std::vector<SketchCall> Draw(int width, int height, double m)
{
    RecordingSketchImage image(width, height);
    DrawGehrung(image, m);
    return image.Calls();
}

}

namespace tavrelo {

void PrintTo(const SketchCall& call, std::ostream* os)
{
    *os << SketchCallName(call.kind) << "(" << call.x1 << ", " << call.y1;
    if (call.kind == SketchCall::Kind::Rect)
        *os << ", " << call.x2 << ", " << call.y2;
    *os << ")";
}

} // namespace tavrelo

namespace {

struct VertexCase {
    const char* name;
    int width;
    int height;
    double m;
    Point a, b, c, d, e, f;
};

const VertexCase kVertexCases[] = {
    // The worked examples at the laid-out size 640 x 320.
    { "Miter45", 640, 320, 45.0, { 320, 310 }, { 270, 260 }, { 20, 260 }, { 20, 310 }, { 320, 10 },
        { 270, 10 } },
    { "Miter60", 640, 320, 60.0, { 320, 310 }, { 291, 260 }, { 20, 260 }, { 20, 310 }, { 470, 50 },
        { 427, 25 } },
    { "Miter30", 640, 320, 30.0, { 320, 310 }, { 233, 260 }, { 20, 260 }, { 20, 310 }, { 170, 50 },
        { 127, 75 } },
    { "Miter10Wide", 640, 320, 10.0, { 630, 310 }, { 346, 260 }, { 30, 260 }, { 30, 310 }, { 66, 105 },
        { 49, 152 } },
    { "Miter5IsDrawnWide", 640, 320, 5.0, { 630, 310 }, { 58, 260 }, { 30, 260 }, { 30, 310 }, { 39, 206 },
        { 30, 255 } },
    { "Miter15IsStillWide", 640, 320, 15.0, { 630, 310 }, { 443, 260 }, { 30, 260 }, { 30, 310 }, { 110, 10 },
        { 85, 53 } },
    { "Miter15_01IsNormal", 640, 320, 15.01, { 320, 310 }, { 134, 260 }, { 20, 260 }, { 20, 310 },
        { 60, 160 }, { 35, 203 } },
    { "Miter75", 640, 320, 75.0, { 320, 310 }, { 307, 260 }, { 20, 260 }, { 20, 310 }, { 580, 160 },
        { 555, 117 } },
    // tan 90 is huge but finite: the cut is vertical and the upper board continues the lower one.
    { "Miter90", 640, 320, 90.0, { 320, 310 }, { 320, 260 }, { 20, 260 }, { 20, 310 }, { 620, 310 },
        { 620, 260 } },
    // Odd lengths make exact halves, which go to the even pixel: -150.5 to -150, 150.5 to 150,
    // 151.5 to 152, -151.5 to -152, and 150.5 to 150 in y.
    { "HalfOfMinus301GoesToEven", 642, 320, 60.0, { 321, 310 }, { 292, 260 }, { 20, 260 }, { 20, 310 },
        { 471, 49 }, { 428, 24 } },
    { "HalfOf301GoesToEven", 642, 320, 30.0, { 321, 310 }, { 234, 260 }, { 20, 260 }, { 20, 310 },
        { 171, 49 }, { 128, 74 } },
    { "HalfOf303GoesToEven", 646, 320, 30.0, { 323, 310 }, { 236, 260 }, { 20, 260 }, { 20, 310 },
        { 171, 48 }, { 128, 73 } },
    { "HalfOfMinus303GoesToEven", 646, 320, 60.0, { 323, 310 }, { 294, 260 }, { 20, 260 }, { 20, 310 },
        { 475, 48 }, { 432, 23 } },
    { "HalfOf301InYGoesToEven", 642, 320, 75.0, { 321, 310 }, { 308, 260 }, { 20, 260 }, { 20, 310 },
        { 582, 160 }, { 557, 117 } },
    // Products a hair off a half: formed in extended precision they round away from the half; had
    // they been rounded to double first they would be exactly -296.5 and -299.5 and go to the even
    // pixel, giving E = (616, 264) and (620, 293).
    { "JustPastAHalf", 640, 320, 0x1.567a91d0df34cp+6, { 320, 310 }, { 316, 260 }, { 20, 260 }, { 20, 310 },
        { 617, 264 }, { 609, 215 } },
    { "JustShortOfAHalf", 640, 320, 0x1.616215125b3a2p+6, { 320, 310 }, { 319, 260 }, { 20, 260 },
        { 20, 310 }, { 619, 293 }, { 616, 243 } },
    // The same for the cut's quotient: rounded to double first it would be exactly 9.5 and 28.5,
    // giving B = (310, 260) and (292, 260).
    { "CutJustShortOfAHalf", 640, 320, 0x1.3cf7d779bfaebp+6, { 320, 310 }, { 311, 260 }, { 20, 260 },
        { 20, 310 }, { 599, 200 }, { 581, 153 } },
    { "CutJustPastAHalf", 640, 320, 0x1.e288edcd40a7ap+5, { 320, 310 }, { 291, 260 }, { 20, 260 },
        { 20, 310 }, { 473, 52 }, { 430, 27 } },
    // A smaller image: B lies left of the bitmap, beyond the board's far end.
    { "SmallImageCutLeavesTheImage", 512, 256, 5.0, { 502, 246 }, { -70, 196 }, { 30, 196 }, { 30, 246 },
        { 37, 164 }, { 28, 213 } },
    // An odd width puts the wide layout's corner 11 pixels from the right edge.
    { "OddWidthWide", 641, 320, 10.0, { 630, 310 }, { 346, 260 }, { 30, 260 }, { 30, 310 }, { 66, 105 },
        { 49, 152 } },
};

class VertexTable : public testing::TestWithParam<VertexCase> { };

TEST_P(VertexTable, OneClearOneMoveSevenLines)
{
    const VertexCase& c = GetParam();
    EXPECT_EQ(Draw(c.width, c.height, c.m), Sketch(c.width, c.height, c.a, c.b, c.c, c.d, c.e, c.f));
}

INSTANTIATE_TEST_SUITE_P(Sketch, VertexTable, testing::ValuesIn(kVertexCases), RowName());

struct ClearOnlyCase {
    const char* name;
    double m;
};

const ClearOnlyCase kClearOnlyCases[] = {
    { "JustBelowFive", 4.99 },
    { "LastDoubleBelowFive", std::nextafter(5.0, 0.0) },
    { "Zero", 0.0 },
    { "Negative", -45.0 },
    { "MinusInfinity", -std::numeric_limits<double>::infinity() },
    { "NotANumber", std::numeric_limits<double>::quiet_NaN() },
};

class ClearOnly : public testing::TestWithParam<ClearOnlyCase> { };

TEST_P(ClearOnly, BelowFiveDegreesTheImageIsOnlyCleared)
{
    EXPECT_EQ(Draw(640, 320, GetParam().m), Clear(640, 320));
    EXPECT_EQ(Draw(512, 256, GetParam().m), Clear(512, 256));
}

INSTANTIATE_TEST_SUITE_P(Sketch, ClearOnly, testing::ValuesIn(kClearOnlyCases), RowName());

TEST(Sketch, EveryDrawClearsTheWholeImageFirst)
{
    const std::pair<int, int> sizes[] = { { 640, 320 }, { 1, 1 }, { 0, 0 }, { 3000, 17 } };
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const std::vector<SketchCall> calls = Draw(width, height, 45.0);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), Clear(width, height).front());
    }
}

// Angles and sizes the window never gives still draw a whole outline, with no arithmetic fault
// (the sanitizer builds would stop on one).
struct OddInputCase {
    const char* name;
    int width;
    int height;
    double m;
};

const OddInputCase kOddInputCases[] = {
    { "AboveNinety", 640, 320, 100.0 },
    { "HalfTurn", 640, 320, 180.0 },
    { "HugeAngle", 640, 320, 1e300 },
    { "InfiniteAngle", 640, 320, std::numeric_limits<double>::infinity() },
    { "EmptyImage", 0, 0, 45.0 },
    { "HugeImageWide", std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 5.0 },
    { "HugeImageNormal", std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 60.0 },
};

class OddInput : public testing::TestWithParam<OddInputCase> { };

TEST_P(OddInput, StillOneMoveAndSevenLinesClosingAtB)
{
    const OddInputCase& c = GetParam();
    const std::vector<SketchCall> calls = Draw(c.width, c.height, c.m);
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[0], Clear(c.width, c.height).front());
    EXPECT_EQ(calls[1].kind, SketchCall::Kind::Move);
    for (std::size_t i = 2; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].kind, SketchCall::Kind::Line) << i;
    EXPECT_EQ(calls[5].x1, calls[1].x1); // back at A
    EXPECT_EQ(calls[5].y1, calls[1].y1);
    EXPECT_EQ(calls[8], calls[2]); // and at last back at B
}

INSTANTIATE_TEST_SUITE_P(Sketch, OddInput, testing::ValuesIn(kOddInputCases), RowName());

// The values that are rounded to pixels, formed as the sketch forms them: extended products and
// quotients of the degree functions' doubles and whole pixels. Where the table's value is exact
// its bits are compared; otherwise its three decimals. The rounded pixels are read back from the
// drawn vertices.
using Expected = std::variant<long double, const char*>;

struct Rounded {
    Expected value;
    int pixels;
};

struct RoundingCase {
    const char* name;
    int width;
    double m;
    Rounded cut; // 50 / TanDeg(m)
    Rounded outerX; // CosDeg(2m) x L
    Rounded outerY; // SinDeg(2m) x L
    Rounded endX; // CosDeg(2m - 90) x 50
    Rounded endY; // SinDeg(2m - 90) x 50
};

const RoundingCase kRoundingCases[] = {
    // cos of the extended pi / 2 is a hair below 0.
    { "Miter45", 640, 45.0, { 50.0L, 50 }, { "-0.000", 0 }, { 300.0L, 300 }, { 50.0L, 50 }, { 0.0L, 0 } },
    { "Miter60", 640, 60.0, { "28.868", 29 }, { -150.0L, -150 }, { "259.808", 260 }, { "43.301", 43 },
        { 25.0L, 25 } },
    { "Miter30", 640, 30.0, { "86.603", 87 }, { 150.0L, 150 }, { "259.808", 260 }, { "43.301", 43 },
        { -25.0L, -25 } },
    { "Miter10", 640, 10.0, { "283.564", 284 }, { "563.816", 564 }, { "205.212", 205 }, { "17.101", 17 },
        { "-46.985", -47 } },
    { "Miter5", 640, 5.0, { "571.503", 572 }, { "590.885", 591 }, { "104.189", 104 }, { "8.682", 9 },
        { "-49.240", -49 } },
    { "HalfOfMinus301", 642, 60.0, { "28.868", 29 }, { -150.5L, -150 }, { "260.674", 261 }, { "43.301", 43 },
        { 25.0L, 25 } },
    { "HalfOf301", 642, 30.0, { "86.603", 87 }, { 150.5L, 150 }, { "260.674", 261 }, { "43.301", 43 },
        { -25.0L, -25 } },
    { "HalfOf303", 646, 30.0, { "86.603", 87 }, { 151.5L, 152 }, { "262.406", 262 }, { "43.301", 43 },
        { -25.0L, -25 } },
    { "HalfOfMinus303", 646, 60.0, { "28.868", 29 }, { -151.5L, -152 }, { "262.406", 262 }, { "43.301", 43 },
        { 25.0L, 25 } },
    { "HalfOf301InY", 642, 75.0, { "13.397", 13 }, { "-260.674", -261 }, { 150.5L, 150 }, { 25.0L, 25 },
        { "43.301", 43 } },
    // The cosine times 300 is exact in extended precision and lies just off the half.
    { "JustPastAHalf", 640, 0x1.567a91d0df34cp+6, { "3.830", 4 }, { -0x9.4400000000002bp+5L, -297 },
        { "45.692", 46 }, { "7.615", 8 }, { "49.417", 49 } },
    { "JustShortOfAHalf", 640, 0x1.616215125b3a2p+6, { "1.444", 1 }, { -0x9.5bffffffffffe6p+5L, -299 },
        { "17.313", 17 }, { "2.886", 3 }, { "49.917", 50 } },
    // The extended quotient, correctly rounded, lies just off the half.
    { "CutJustShortOfAHalf", 640, 0x1.3cf7d779bfaebp+6, { 0x9.7fffffffffffcf6p+0L, 9 }, { "-279.095", -279 },
        { "110.028", 110 }, { "18.338", 18 }, { "46.516", 47 } },
    { "CutJustPastAHalf", 640, 0x1.e288edcd40a7ap+5, { 0xe.40000000000039p+1L, 29 }, { "-152.864", -153 },
        { "258.133", 258 }, { "43.022", 43 }, { "25.477", 25 } },
};

std::string ThreeDecimals(long double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr);
}

void ExpectValue(const char* what, long double actual, const Rounded& expected)
{
    SCOPED_TRACE(what);
    if (const auto* exact = std::get_if<long double>(&expected.value))
        EXPECT_EQ(BitsOf(actual), BitsOf(*exact)) << HexOf(actual);
    else
        EXPECT_EQ(ThreeDecimals(actual), std::get<const char*>(expected.value)) << HexOf(actual);
    EXPECT_EQ(std::nearbyint(actual), static_cast<long double>(expected.pixels));
}

class RoundingTable : public testing::TestWithParam<RoundingCase> { };

TEST_P(RoundingTable, ValuesBeforeRoundingAndThePixelsDrawn)
{
    const RoundingCase& c = GetParam();
    const int height = 320;
    const bool wide = c.m <= 15.0;
    const int length = wide ? 2 * (c.width / 2 - 20) : c.width / 2 - 20;
    const double corner = 2.0 * c.m;
    const double across = corner - 90.0;

    ExpectValue("cut", 50.0L / static_cast<long double>(TanDeg(c.m)), c.cut);
    ExpectValue("outer x", static_cast<long double>(CosDeg(corner)) * length, c.outerX);
    ExpectValue("outer y", static_cast<long double>(SinDeg(corner)) * length, c.outerY);
    ExpectValue("end x", static_cast<long double>(CosDeg(across)) * 50, c.endX);
    ExpectValue("end y", static_cast<long double>(SinDeg(across)) * 50, c.endY);

    const std::vector<SketchCall> calls = Draw(c.width, height, c.m);
    ASSERT_EQ(calls.size(), 9u);
    const SketchCall& a = calls[1];
    const SketchCall& b = calls[2];
    const SketchCall& e = calls[6];
    const SketchCall& f = calls[7];
    EXPECT_EQ(a.x1 - b.x1, c.cut.pixels);
    EXPECT_EQ(a.x1 - e.x1, c.outerX.pixels);
    EXPECT_EQ(a.y1 - e.y1, c.outerY.pixels);
    EXPECT_EQ(e.x1 - f.x1, c.endX.pixels);
    EXPECT_EQ(e.y1 - f.y1, c.endY.pixels);
}

INSTANTIATE_TEST_SUITE_P(Sketch, RoundingTable, testing::ValuesIn(kRoundingCases), RowName());

}
