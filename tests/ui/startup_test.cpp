// The program started as a user starts it: Esc and closing the window end it with code 0, the
// error box carries the program file's name, and without a display it says so and ends cleanly.
// The scenarios run in a child process started from this very test program.
#include "form_fixture.h"
#include "ui/start.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

using namespace tavrelo;

namespace {

constexpr int kChildTimeoutMs = 60000;

void PrintFields(const TForm1& form)
{
    const QStringList texts = FieldTexts(form);
    const char* names[] = { "EditEckenanzahl", "EditEckWinkel", "EditGehrungsWinkel", "EditLaengendifferenz",
        "EditFriesbreite" };
    for (int i = 0; i < 5; ++i)
        std::printf("%s=%s\n", names[i], qPrintable(texts[i]));
    std::fflush(stdout);
}

// Runs the program's own main routine and plays one scenario on its window. The field texts are
// printed once the message loop has ended.
int RunChild(const QByteArray& scenario, char** argv)
{
    int argc = 1; // the program takes no arguments of its own
    std::unique_ptr<MessageBoxCatcher> boxes;
    const auto play = [&](TForm1& form) {
        boxes = std::make_unique<MessageBoxCatcher>();
        QTimer::singleShot(0, &form, [&form, &boxes, scenario] {
            if (!QTest::qWaitForWindowActive(&form))
                std::printf("the window did not become active\n");
            if (scenario == "escape") {
                // A corner count put in without a reaction; the Esc release runs it.
                form.EditEckenanzahl->setFocus();
                form.EditEckenanzahl->setText(QStringLiteral("6"));
                QTest::keyPress(form.EditEckenanzahl, Qt::Key_Escape);
                QTest::keyRelease(form.EditEckenanzahl, Qt::Key_Escape);
                std::printf("after the release\n");
            } else if (scenario == "close") {
                form.close();
            } else if (scenario == "error") {
                form.EditFriesbreite->setFocus(); // its text selected: the x replaces it
                QTest::keyPress(form.EditFriesbreite, Qt::Key_X);
                QTest::keyRelease(form.EditFriesbreite, Qt::Key_X);
                for (const auto& seen : boxes->seen)
                    std::printf("box title=%s text=%s\n", qPrintable(seen.title), qPrintable(seen.text));
                form.close();
            }
        });
    };
    const auto ended = [&](TForm1& form) {
        boxes.reset();
        std::printf("loop ended\n");
        PrintFields(form);
    };
    return RunTavrelo(argc, argv, play, ended);
}

struct Finished {
    QProcess::ExitStatus status;
    int code;
    QString out;
    QString err;
};

Finished Run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(kChildTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return { QProcess::CrashExit, -1, QString(), QStringLiteral("timed out") };
    }
    return { process.exitStatus(), process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

QProcessEnvironment OffscreenGerman()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    return environment;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void childEndsWithCodeZero_data();
    void childEndsWithCodeZero();
    void withoutADisplayItSaysSo_data();
    void withoutADisplayItSaysSo();
};

void StartupTest::initTestCase()
{
    // The children run under a German locale, whose decimal comma the start values are written in.
    locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    QVERIFY2(german != nullptr, "the de_DE.UTF-8 locale is missing (tools/install-deps.sh generates it)");
    freelocale(german);
}

void StartupTest::childEndsWithCodeZero_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("printed"); // each must stand in the child's output
    // The loop ended only after the Esc release was handled to its end, and the corner-count
    // field's reaction had run within that release.
    QTest::newRow("Esc after the field's reaction")
        << "escape"
        << QStringList { "after the release\nloop ended\n", "EditGehrungsWinkel=60,00\n",
               "EditLaengendifferenz=23,1\n" };
    QTest::newRow("closing the window")
        << "close" << QStringList { "loop ended\n", "EditGehrungsWinkel=45.00\n" };
    QTest::newRow("error box titled with the program file's name")
        << "error"
        << QStringList { QString::fromUtf8(
               "box title=Ui_startup_test text='x' ist kein gültiger Gleitkommawert.\n") };
}

void StartupTest::childEndsWithCodeZero()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, printed);
    const Finished f = Run(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), scenario }, OffscreenGerman());
    QVERIFY2(f.status == QProcess::NormalExit, qPrintable(f.err));
    QCOMPARE(f.code, 0);
    for (const QString& line : printed)
        QVERIFY2(f.out.contains(line),
            qPrintable(QStringLiteral("missing: ") + line + QStringLiteral("\nin: ") + f.out));
}

void StartupTest::withoutADisplayItSaysSo_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("says");
    QTest::newRow("no display named") << QString() << QString() << "no display";
    QTest::newRow("a display nobody serves") << ":4711"
                                             << "xcb"
                                             << "the window system cannot be reached";
}

void StartupTest::withoutADisplayItSaysSo()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(QString, says);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    const Finished f = Run(QStringLiteral(TAVRELO_PROGRAM), {}, environment);
    QVERIFY2(f.status == QProcess::NormalExit, qPrintable(f.err)); // no abort, no crash
    QCOMPARE(f.code, 1);
    QVERIFY2(f.err.contains(says), qPrintable(f.err));
}

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argv[2], argv);
    QCoreApplication app(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "startup_test.moc"
