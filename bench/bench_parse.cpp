// The parsers on the texts the window's fields really hold (start values and typed values, under a
// comma and a point locale), and on a pasted megabyte, which must take linear time. Each benchmark
// checks its result after the loop.
#include "calc/errors.h"
#include "calc/locale_separator.h"
#include "calc/parse.h"
#include "tests/common/bits.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tavrelo;

namespace {

const char* const kFieldTexts[] = { "45.00", " 64.29", "40,0", "23,1", "2147483647" };

// The field text for a benchmark argument, and its name in the report.
const char* FieldText(const benchmark::State& state)
{
    return kFieldTexts[state.range(0)];
}

void FieldTextArguments(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < static_cast<int>(std::size(kFieldTexts)); ++i)
        b->Arg(i);
}

// Runs read at every iteration; its last result is what the benchmark checks after the loop.
template <typename Read> auto Repeat(benchmark::State& state, Read read)
{
    decltype(read()) result {};
    for (auto _ : state) {
        result = read();
        benchmark::DoNotOptimize(result);
    }
    return result;
}

void BM_ParseStrictReal(benchmark::State& state)
{
    const std::string text = FieldText(state);
    state.SetLabel(text);
    const StrictRealResult result = Repeat(state, [&] { return ParseStrictReal(text); });
    // "40,0" and "23,1" stop at the comma with the digits before it.
    const bool comma = text.find(',') != std::string::npos;
    if ((result.errorPosition == 0) == comma)
        state.SkipWithError("unexpected error position");
}
BENCHMARK(BM_ParseStrictReal)->Apply(FieldTextArguments);

// What an angle field does on each key release: first comma to a point, then the strict reader.
void BM_AngleField(benchmark::State& state)
{
    const std::string text = FieldText(state);
    state.SetLabel(text);
    const StrictRealResult result
        = Repeat(state, [&] { return ParseStrictReal(ReplaceFirst(text, ",", ".")); });
    if (result.errorPosition != 0)
        state.SkipWithError("not accepted");
}
BENCHMARK(BM_AngleField)->Apply(FieldTextArguments);

void BM_ParseStrictInteger(benchmark::State& state)
{
    const std::string text = FieldText(state);
    state.SetLabel(text);
    const StrictIntegerResult result = Repeat(state, [&] { return ParseStrictInteger(text); });
    const bool whole = text == "2147483647";
    if ((result.errorPosition == 0) != whole || (whole && result.value != 2147483647))
        state.SkipWithError("unexpected result");
}
BENCHMARK(BM_ParseStrictInteger)->Apply(FieldTextArguments);

// Under the locale whose separator the text is written with (point for the angles and the
// integer, comma for the frieze and result texts): the accepted path.
void BM_ParseLocaleReal(benchmark::State& state)
{
    const std::string text = FieldText(state);
    state.SetLabel(text);
    SetLocaleDecimalSeparator(text.find(',') != std::string::npos ? ',' : '.');
    const long double value = Repeat(state, [&] { return ParseLocaleReal(text); });
    if (!(value > 23.0L))
        state.SkipWithError("wrong value");
    SetLocaleDecimalSeparator('.');
}
BENCHMARK(BM_ParseLocaleReal)->Apply(FieldTextArguments);

// The frieze start text "40,0" under a point locale: the rejected path, which throws.
void BM_ParseLocaleRealRejected(benchmark::State& state)
{
    SetLocaleDecimalSeparator('.');
    std::size_t rejected = 0;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(ParseLocaleReal("40,0"));
        } catch (const EConvertError&) {
            ++rejected;
        }
    }
    if (rejected != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("not rejected");
}
BENCHMARK(BM_ParseLocaleRealRejected);

// --- A pasted megabyte (and the costliest short text): linear time, no quadratic step. -----------

constexpr std::size_t kMiB = 1 << 20;

void SetBytes(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_StrictRealLong(benchmark::State& state, const std::string& text, long double expected)
{
    const StrictRealResult result = Repeat(state, [&] { return ParseStrictReal(text); });
    if (result.errorPosition != 0 || !SameBits(result.value, expected))
        state.SkipWithError("wrong result");
    SetBytes(state, text);
}
BENCHMARK_CAPTURE(BM_StrictRealLong, MegabyteOfBlanks, std::string(kMiB, ' ') + "45.00", 45.0L)
    ->Unit(benchmark::kMicrosecond);
// A megabyte of zeros after the point, and an exponent that brings the 1 back to 10^0.
BENCHMARK_CAPTURE(BM_StrictRealLong, MegabyteFraction,
    "0." + std::string(kMiB, '0') + "1e" + std::to_string(kMiB + 1), 1.0L)
    ->Unit(benchmark::kMicrosecond);
// A dear exact conversion: the longest mantissa that fits, with the lowest power short of zero.
BENCHMARK_CAPTURE(
    BM_StrictRealLong, LongestExactConversion, std::string(4932, '9') + "e-5119", 0xd.ec681f9f4c31f31p-625L)
    ->Unit(benchmark::kMicrosecond);

void BM_StrictRealMegabyteOfDigits(benchmark::State& state)
{
    // Far beyond the extended range: found out without converting a megabyte of digits.
    const std::string text(kMiB, '7');
    std::size_t overflows = 0;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(ParseStrictReal(text));
        } catch (const EOverflow&) {
            ++overflows;
        }
    }
    if (overflows != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("no overflow");
    SetBytes(state, text);
}
BENCHMARK(BM_StrictRealMegabyteOfDigits)->Unit(benchmark::kMicrosecond);

void BM_LocaleRealMegabyteExponent(benchmark::State& state)
{
    const std::string text = "40,0e" + std::string(kMiB, '0') + "1 ";
    SetLocaleDecimalSeparator(',');
    const long double value = Repeat(state, [&] { return ParseLocaleReal(text); });
    if (!SameBits(value, 400.0L))
        state.SkipWithError("wrong value");
    SetLocaleDecimalSeparator('.');
    SetBytes(state, text);
}
BENCHMARK(BM_LocaleRealMegabyteExponent)->Unit(benchmark::kMicrosecond);

void BM_StrictIntegerMegabyteOfZeros(benchmark::State& state)
{
    const std::string text = std::string(kMiB, '0') + "2147483647";
    const StrictIntegerResult result = Repeat(state, [&] { return ParseStrictInteger(text); });
    if (result.errorPosition != 0 || result.value != 2147483647)
        state.SkipWithError("wrong result");
    SetBytes(state, text);
}
BENCHMARK(BM_StrictIntegerMegabyteOfZeros)->Unit(benchmark::kMicrosecond);

} // namespace
