// The formatting calls one key release makes: the miter and corner angles after a new corner count,
// the length difference, and the miter angle after a new corner angle.
#include "calc/degrees.h"
#include "calc/format.h"
#include "calc/locale_separator.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tavrelo;

namespace {

void CheckText(benchmark::State& state, const std::string& text, const char* expected)
{
    if (text != expected)
        state.SkipWithError(("unexpected text " + text).c_str());
}

void BM_FormatFixed(
    benchmark::State& state, long double value, int precision, int digits, const char* expected)
{
    SetLocaleDecimalSeparator(',');
    std::string text;
    for (auto _ : state) {
        text = FormatFixed(value, precision, digits);
        benchmark::DoNotOptimize(text);
    }
    CheckText(state, text, expected);
}

void BM_FormatWidth(benchmark::State& state, long double value, int width, int decimals, const char* expected)
{
    std::string text;
    for (auto _ : state) {
        text = FormatWidth(value, width, decimals);
        benchmark::DoNotOptimize(text);
    }
    CheckText(state, text, expected);
}

BENCHMARK_CAPTURE(BM_FormatFixed, MiterAngle, 45.0L, 5, 2, "45,00");
BENCHMARK_CAPTURE(BM_FormatFixed, CornerAngle, 90.0L, 5, 1, "90,0");
// 40 / tan 60° = 23.094010767585..., the extended quotient itself.
BENCHMARK_CAPTURE(BM_FormatFixed, LengthDifference, 40.0L / TanDeg(60.0), 6, 1, "23,1");
BENCHMARK_CAPTURE(BM_FormatWidth, MiterAngle, 45.0L, 6, 2, " 45.00");
BENCHMARK_CAPTURE(BM_FormatWidth, MiterOfSevenCorners, 64.28571428571429L, 6, 2, " 64.29");

} // namespace
