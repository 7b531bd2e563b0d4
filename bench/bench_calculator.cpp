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

using namespace tavrelo;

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

// A reaction alternating between two typed texts, so that every field it writes changes at every
// release; afterwards the field it rewrites must show what the last text gives.
struct ReactionCase {
    FieldId typedField; // typed, then the key is released there
    const char* texts[2];
    FieldId shownField;
    const char* shown[2];
};

void BM_Reaction(benchmark::State& state, const ReactionCase& c)
{
    Window window;
    int i = 0;
    for (auto _ : state) {
        window.fields.Type(c.typedField, c.texts[i ^= 1]);
        window.calculator.React(c.typedField);
        benchmark::ClobberMemory();
    }
    CheckField(state, window, c.shownField, c.shown[i]);
}

BENCHMARK_CAPTURE(BM_Reaction, EditEckenanzahlKeyUp,
    ReactionCase { FieldId::Eckenanzahl, { "6", "7" }, FieldId::Laengendifferenz, { "23,1", "19,3" } });
BENCHMARK_CAPTURE(BM_Reaction, EditEckWinkelKeyUp,
    ReactionCase { FieldId::EckWinkel, { "22,5", "120" }, FieldId::GehrungsWinkel, { " 11.25", " 60.00" } });
BENCHMARK_CAPTURE(BM_Reaction, EditGehrungsWinkelKeyUp,
    ReactionCase { FieldId::GehrungsWinkel, { "60,00", "64.3" }, FieldId::EckWinkel, { "120,0", "128,6" } });
BENCHMARK_CAPTURE(BM_Reaction, EditFriesbreiteKeyUp,
    ReactionCase { FieldId::Friesbreite, { "40,0", "18" }, FieldId::Laengendifferenz, { "40,0", "18,0" } });
}
