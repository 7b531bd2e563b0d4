// Each reaction of the calculator as the window runs it at a key release, on in-memory fields and
// without drawing. Every iteration types the text anew, so each reaction really rewrites its
// fields rather than finding them already as it leaves them. The reactions write into the fields'
// strings, which ClobberMemory keeps alive. DoNotOptimize on the miter angle is avoided: with GCC 12
// and benchmark 1.7 its read-write form ("+m,r") wrote an unrelated register back into the double.
#include "calc/calculator.h"
#include "calc/locale_separator.h"
#include "calc/memory_fields.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
struct Window {
    Window()
    {
        SetLocaleDecimalSeparator(',');
        calculator.FormCreate();
    }
    InMemoryFields fields;
    MiterCalculator calculator { fields };
};

void CheckField(benchmark::State& state, const Window& window, FieldId field, const std::string& expected)
{
    if (window.fields.GetFieldText(field) != expected)
        state.SkipWithError(
            ("unexpected " + std::string(FieldName(field)) + ": " + window.fields.GetFieldText(field))
                .c_str());
}

void BM_FormCreate(benchmark::State& state)
{
    for (auto _ : state) {
        Window window; // a fresh window each time, as at start-up
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormCreate);

// Alternating between two corner counts makes every field change at every release.
void BM_EditEckenanzahlKeyUp(benchmark::State& state)
{
    Window window;
    const char* const counts[] = { "6", "7" };
    int i = 0;
    for (auto _ : state) {
        window.fields.Type(FieldId::Eckenanzahl, counts[i ^= 1]);
        window.calculator.EditEckenanzahlKeyUp();
        benchmark::ClobberMemory();
    }
    CheckField(state, window, FieldId::Laengendifferenz, i ? "19,3" : "23,1");
}
BENCHMARK(BM_EditEckenanzahlKeyUp);

void BM_EditEckWinkelKeyUp(benchmark::State& state)
{
    Window window;
    const char* const angles[] = { "22,5", "120" };
    int i = 0;
    for (auto _ : state) {
        window.fields.Type(FieldId::EckWinkel, angles[i ^= 1]);
        window.calculator.EditEckWinkelKeyUp();
        benchmark::ClobberMemory();
    }
    CheckField(state, window, FieldId::GehrungsWinkel, i ? " 60.00" : " 11.25");
}
BENCHMARK(BM_EditEckWinkelKeyUp);

void BM_EditGehrungsWinkelKeyUp(benchmark::State& state)
{
    Window window;
    const char* const angles[] = { "60,00", "64.3" };
    int i = 0;
    for (auto _ : state) {
        window.fields.Type(FieldId::GehrungsWinkel, angles[i ^= 1]);
        window.calculator.EditGehrungsWinkelKeyUp();
        benchmark::ClobberMemory();
    }
    CheckField(state, window, FieldId::EckWinkel, i ? "128,6" : "120,0");
}
BENCHMARK(BM_EditGehrungsWinkelKeyUp);

void BM_EditFriesbreiteKeyUp(benchmark::State& state)
{
    Window window;
    const char* const widths[] = { "40,0", "18" };
    int i = 0;
    for (auto _ : state) {
        window.fields.Type(FieldId::Friesbreite, widths[i ^= 1]);
        window.calculator.EditFriesbreiteKeyUp();
        benchmark::ClobberMemory();
    }
    CheckField(state, window, FieldId::Laengendifferenz, i ? "18,0" : "40,0");
}
BENCHMARK(BM_EditFriesbreiteKeyUp);
}
