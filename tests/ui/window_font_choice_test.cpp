// Which way the window font goes, measured by a made-up rule: a face's captions are `natural`
// units wide at 17 pixels as the face is, and shrink in proportion to the stretch and the height;
// they fit within 1000 units.
#include "ui/window_font.h"

#include <QTest>

#include <map>

using namespace tavrelo;

using Widths = std::map<QString, int>; // natural width by face; "" is the desktop's sans serif

Q_DECLARE_METATYPE(WindowFontFace)
Q_DECLARE_METATYPE(Widths)

namespace {

bool FitsByRule(const Widths& widths, const WindowFontFace& face)
{
    const auto natural = widths.find(face.family);
    if (natural == widths.end())
        qFatal("measured a face that is not installed: %s", qPrintable(face.family));
    const long long stretch = face.stretch == 0 ? 100 : face.stretch;
    // natural * stretch / 100 * pixelHeight / 17 <= 1000, in whole numbers
    return natural->second * stretch * face.pixelHeight <= 1000LL * 100 * 17;
}

QString Describe(const WindowFontFace& face)
{
    return QStringLiteral("'%1' stretch %2, %3 px").arg(face.family).arg(face.stretch).arg(face.pixelHeight);
}

} // namespace

class WindowFontChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void choosesTheFirstWayThatFits_data();
    void choosesTheFirstWayThatFits();
};

void WindowFontChoiceTest::choosesTheFirstWayThatFits_data()
{
    QTest::addColumn<QStringList>("narrowFaces");
    QTest::addColumn<Widths>("widths");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<WindowFontFace>("expected");

    const QString condensed = QStringLiteral("DejaVu Sans Condensed");
    const QString narrow = QStringLiteral("Nimbus Sans Narrow");
    QTest::newRow("the condensed face as it is, though others fit too")
        << QStringList { condensed, narrow } << Widths { { condensed, 990 }, { narrow, 800 }, { "", 900 } }
        << 17 << WindowFontFace { condensed, 0, 17 };
    QTest::newRow("a narrow face that is too wide is passed over")
        << QStringList { condensed, narrow } << Widths { { condensed, 1001 }, { narrow, 1000 }, { "", 1100 } }
        << 17 << WindowFontFace { narrow, 0, 17 };
    QTest::newRow("no narrow face: the desktop's sans serif as it is")
        << QStringList {} << Widths { { "", 1000 } } << 17 << WindowFontFace { "", 0, 17 };
    QTest::newRow("narrow faces too wide: the desktop's sans serif as it is")
        << QStringList { narrow } << Widths { { narrow, 1200 }, { "", 950 } } << 17
        << WindowFontFace { "", 0, 17 };
    // 1075 * 93% = 999.75 fits, 1075 * 94% = 1010.5 does not
    QTest::newRow("condensed to the widest stretch that fits")
        << QStringList {} << Widths { { "", 1075 } } << 17 << WindowFontFace { "", 93, 17 };
    // 1001 * 99% = 990.99: the first step below the face as it is
    QTest::newRow("just too wide: 99 percent")
        << QStringList { narrow } << Widths { { narrow, 1500 }, { "", 1001 } } << 17
        << WindowFontFace { "", 99, 17 };
    // 1333 * 75% = 999.75 fits, 1333 * 76% = 1013.08 does not
    QTest::newRow("the narrowest stretch still fits")
        << QStringList {} << Widths { { "", 1333 } } << 17 << WindowFontFace { "", 75, 17 };
    // at 17 px even 75% is 1050; at 16 px 75% is 988.2 and 76% is 1001.4
    QTest::newRow("a smaller height where stretching alone is not enough")
        << QStringList {} << Widths { { "", 1400 } } << 17 << WindowFontFace { "", 75, 16 };
    // at 16 px 75% is 1058.8; at 15 px 75% is 992.6 and 76% is 1005.9
    QTest::newRow("two pixels smaller")
        << QStringList {} << Widths { { "", 1500 } } << 17 << WindowFontFace { "", 75, 15 };
    // three quarters of 17 is 12.75: 13 px is the smallest tried
    QTest::newRow("nothing fits: the narrowest and smallest tried")
        << QStringList { narrow } << Widths { { narrow, 3000 }, { "", 3000 } } << 17
        << WindowFontFace { "", 75, 13 };
}

void WindowFontChoiceTest::choosesTheFirstWayThatFits()
{
    QFETCH(QStringList, narrowFaces);
    QFETCH(Widths, widths);
    QFETCH(int, pixelHeight);
    QFETCH(WindowFontFace, expected);
    const WindowFontFace chosen = ChooseWindowFontFace(
        pixelHeight, narrowFaces, [&widths](const WindowFontFace& face) { return FitsByRule(widths, face); });
    QVERIFY2(chosen == expected,
        qPrintable(Describe(chosen) + QStringLiteral(", expected ") + Describe(expected)));
}

QTEST_GUILESS_MAIN(WindowFontChoiceTest)
#include "window_font_choice_test.moc"
