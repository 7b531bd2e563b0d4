// The window's caption from the two build settings, author's name and web address: the rule for
// every combination, and the caption the real caption unit gives when compiled with a build's
// settings (CAPTION_OF_THIS_BUILD is what that build must show).
#include "ui/caption.h"

#include <QTest>

using namespace tavrelo;

class CaptionTest : public QObject {
    Q_OBJECT

private slots:
    void captionRule_data();
    void captionRule();
    void captionOfThisBuild();
};

void CaptionTest::captionRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("caption");
    const auto row = [](const char* tag, const char* name, const char* address, const char* caption) {
        QTest::newRow(tag) << QString::fromUtf8(name) << QString::fromUtf8(address)
                           << QString::fromUtf8(caption);
    };
    row("both", "Jörg Hübner", "schreinerei-huebner.example",
        "Tavrelo  Jörg Hübner   schreinerei-huebner.example");
    row("neither", "", "", "Tavrelo");
    row("name only", "Jörg Hübner", "", "Tavrelo  Jörg Hübner");
    row("address only", "", "schreinerei-huebner.example", "Tavrelo   schreinerei-huebner.example");
    row("blanks only count as unset", "   ", "\t ", "Tavrelo");
    row("surrounding blanks dropped", "  Jörg Hübner ", " schreinerei-huebner.example  ",
        "Tavrelo  Jörg Hübner   schreinerei-huebner.example");
    row("inner blanks kept", "Jörg  Hübner", "", "Tavrelo  Jörg  Hübner");
}

void CaptionTest::captionRule()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, caption);
    QCOMPARE(WindowCaption(name, address), caption);
}

// What the caption unit shows, by the settings it was built with (see CMakeLists.txt).
#if defined(CAPTION_CASE_NEITHER)
#define CAPTION_OF_THIS_BUILD "Tavrelo"
#elif defined(CAPTION_CASE_BOTH)
#define CAPTION_OF_THIS_BUILD "Tavrelo  Jörg Hübner   schreinerei-huebner.example"
#elif defined(CAPTION_CASE_EVERY_CHARACTER)
#define CAPTION_OF_THIS_BUILD                                                                                \
    "Tavrelo  Tischlerei \"Zur Eiche\"; Holz & Söhne \\ Ärger   "                                          \
    "https://zur-eiche.example/?q=\\\"x\\\";y"
#endif

void CaptionTest::captionOfThisBuild()
{
    QCOMPARE(Form1Caption(), QString::fromUtf8(CAPTION_OF_THIS_BUILD));
}

QTEST_APPLESS_MAIN(CaptionTest)
#include "caption_test.moc"
