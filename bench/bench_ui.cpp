// From a key typed into a field of the real window to the window repainted: per iteration one key
// goes down and comes up again through the toolkit (so the window's key handling, FormKeyUp and the
// field's reaction with its sketch all run), and then the whole window is repainted at once, fields
// and sketch, as the screen would show it. Runs under the offscreen platform.
//
// The field's text is reset before each key, and the key alternates between two digits, so every
// iteration changes the numbers and redraws the sketch instead of finding everything unchanged.
#include "calc/locale_separator.h"
#include "ui/Unit1.h"
#include "ui/platform/application.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

using namespace tavrelo;

namespace {

struct Typing {
    const char* name;
    Edit* TForm1::*field; // where the keys go
    const char* before; // the field's text before each key, caret at its end
    Qt::Key keys[2]; // typed alternately
    Edit* TForm1::*shows; // a field the reaction rewrites
    const char* expected[2]; // what it shows after each of the two keys
};

// German separator: the texts are those a German user sees.
const Typing kTypings[] = {
    { "EditEckenanzahl", &TForm1::EditEckenanzahl, "", { Qt::Key_5, Qt::Key_6 }, &TForm1::EditEckWinkel,
        { "108,0", "120,0" } },
    { "EditEckWinkel", &TForm1::EditEckWinkel, "12", { Qt::Key_0, Qt::Key_6 }, &TForm1::EditGehrungsWinkel,
        { " 60.00", " 63.00" } },
    { "EditGehrungsWinkel", &TForm1::EditGehrungsWinkel, "6", { Qt::Key_0, Qt::Key_3 },
        &TForm1::EditEckWinkel, { "120,0", "126,0" } },
    { "EditFriesbreite", &TForm1::EditFriesbreite, "3", { Qt::Key_0, Qt::Key_5 },
        &TForm1::EditLaengendifferenz, { "30,0", "35,0" } },
};

void KeyReleaseToRepaint(benchmark::State& state, const Typing& typing)
{
    Application application(QStringLiteral("tavrelo"));
    TForm1 form(application);
    form.show();
    if (!QTest::qWaitForWindowActive(&form)) {
        state.SkipWithError("the window did not become active");
        return;
    }
    Edit* field = form.*typing.field;
    field->setFocus(Qt::TabFocusReason);
    const QString before = QString::fromUtf8(typing.before);

    int last = 0;
    for (auto _ : state) {
        field->setText(before);
        QTest::keyClick(field, typing.keys[last ^= 1]);
        form.repaint();
    }

    const QString shown = (form.*typing.shows)->text();
    if (shown != QString::fromUtf8(typing.expected[last]))
        state.SkipWithError(qPrintable(QStringLiteral("the reaction wrote \"%1\"").arg(shown)));
    else if (form.Imagegehrung->picture().isNull())
        state.SkipWithError("no sketch was drawn");
}

} // namespace

int main(int argc, char** argv)
{
    // The window is drawn into memory; no display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    SetLocaleDecimalSeparator(',');
    QApplication toolkit(argc, argv);
    for (const Typing& typing : kTypings) {
        benchmark::RegisterBenchmark(
            (std::string("KeyReleaseToRepaint/") + typing.name).c_str(), KeyReleaseToRepaint, typing)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
