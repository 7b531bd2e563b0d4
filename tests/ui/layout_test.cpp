// The main window's layout: the thirteen controls, their fonts and places, scaled to the screen.
#include "form_fixture.h"
#include "ui/layout.h"

// The two caption settings this build was made with.
#include "caption_settings.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include <cstdlib>
#include <span>

using namespace tavrelo;

using layout::Rect;
Q_DECLARE_METATYPE(layout::Rect)

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetLocaleDecimalSeparator(','); }

    void mulDivRoundsHalvesAwayFromZero_data();
    void mulDivRoundsHalvesAwayFromZero();
    void windowFontFollowsTheResolution_data();
    void windowFontFollowsTheResolution();
    void scaleRect_data();
    void scaleRect();
    void ownFontHeight_data();
    void ownFontHeight();

    void controlsAtResolution_data();
    void controlsAtResolution();
    void windowEnclosesItsControls_data();
    void windowEnclosesItsControls();
    void screenResolutionIsUsedByDefault();
    void windowCaptionPlaceAndIcon();
    void iconIsAMiterJointIn16Colours();
    void fieldsCarryTheirLabelsAsAccessibleNames();
    void captionsFitBesideTheirFields();
};

void LayoutTest::mulDivRoundsHalvesAwayFromZero_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");
    QTest::newRow("exact") << 40 << 16 << 20 << 32;
    QTest::newRow("below half rounds down") << 104 << 16 << 20 << 83; // 83.2
    QTest::newRow("above half rounds up") << 217 << 16 << 20 << 174; // 173.6
    QTest::newRow("half rounds away from zero") << 27 << 1 << 2 << 14; // 13.5
    QTest::newRow("negative half away from zero") << -27 << 1 << 2 << -14;
    QTest::newRow("negative font height at 96 dpi") << -17 << 96 << 120 << -14; // -13.6
    QTest::newRow("negative below half") << -17 << 144 << 120 << -20; // -20.4
    QTest::newRow("zero") << 0 << 16 << 20 << 0;
}

void LayoutTest::mulDivRoundsHalvesAwayFromZero()
{
    QFETCH(int, v);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(layout::MulDiv(v, numerator, denominator), expected);
}

void LayoutTest::windowFontFollowsTheResolution_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixelHeight");
    QTest::newRow("120 dpi keeps 17") << 120 << 17;
    QTest::newRow("96 dpi gives 14 from 13.6") << 96 << 14;
    QTest::newRow("144 dpi gives 20 from 20.4") << 144 << 20;
    QTest::newRow("72 dpi gives 10 from 10.2") << 72 << 10;
    QTest::newRow("240 dpi doubles") << 240 << 34;
}

void LayoutTest::windowFontFollowsTheResolution()
{
    QFETCH(int, dpi);
    QFETCH(int, pixelHeight);
    QCOMPARE(layout::WindowFontPixelHeight(dpi), pixelHeight);
}

void LayoutTest::scaleRect_data()
{
    QTest::addColumn<int>("measured");
    QTest::addColumn<Rect>("stored");
    QTest::addColumn<Rect>("expected");
    QTest::newRow("height 20 changes nothing") << 20 << Rect { 136, 64, 81, 28 } << Rect { 136, 64, 81, 28 };
    // 136*0.8 = 108.8, 64*0.8 = 51.2; right 217*0.8 = 173.6, bottom 92*0.8 = 73.6
    QTest::newRow("miter field at 16") << 16 << Rect { 136, 64, 81, 28 } << Rect { 109, 51, 65, 23 };
    // bottom 424*0.8 = 339.2 and top 104*0.8 = 83.2: the height is the difference of the rounded edges
    QTest::newRow("image at 16") << 16 << Rect { 0, 104, 640, 320 } << Rect { 0, 83, 512, 256 };
    // 352*0.85 = 299.2, 32*0.85 = 27.2; right 433*0.85 = 368.05, bottom 60*0.85 = 51
    QTest::newRow("result field at 17") << 17 << Rect { 352, 32, 81, 28 } << Rect { 299, 27, 69, 24 };
    // 0.5 steps: 8*1.25 = 10 exact, 64*1.25 = 80; right 127*1.25 = 158.75, bottom 84*1.25 = 105
    QTest::newRow("label 3 at 25") << 25 << Rect { 8, 64, 119, 20 } << Rect { 10, 80, 149, 25 };
    // 40*1.05 = 42, 32*1.05 = 33.6; right 114*1.05 = 119.7, bottom 52*1.05 = 54.6
    QTest::newRow("label 2 at 21") << 21 << Rect { 40, 32, 74, 20 } << Rect { 42, 34, 78, 21 };
}

void LayoutTest::scaleRect()
{
    QFETCH(int, measured);
    QFETCH(Rect, stored);
    QFETCH(Rect, expected);
    const Rect got = layout::ScaleRect(stored, measured);
    QCOMPARE(got.left, expected.left);
    QCOMPARE(got.top, expected.top);
    QCOMPARE(got.width, expected.width);
    QCOMPARE(got.height, expected.height);
}

void LayoutTest::ownFontHeight_data()
{
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("pixelHeight");
    QTest::newRow("20 keeps 17") << 20 << 17;
    QTest::newRow("16 gives 14 from 13.6") << 16 << 14;
    QTest::newRow("22 gives 19 from 18.7") << 22 << 19;
    QTest::newRow("24 gives 20 from 20.4") << 24 << 20;
}

void LayoutTest::ownFontHeight()
{
    QFETCH(int, measured);
    QFETCH(int, pixelHeight);
    QCOMPARE(layout::OwnFontPixelHeight(measured), pixelHeight);
}

// The window's figures at the two usual resolutions, worked out by hand from the stored layout
// for the face that stands in for the window font here (DejaVu Sans Condensed: "0" is 20 pixels
// high at a character height of 17, and 16 at 14). At 96 dpi every edge is scaled by 16/20 and
// rounded, halves away from zero; width and height are the differences of the rounded edges.
// The places are in the order the controls are created; a caption's size is that of its text,
// so only its corner is given.
void LayoutTest::controlsAtResolution_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("windowFontPixels");
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("ownFontPixels");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QList<QRect>>("places");
    const auto corner = [](int x, int y) { return QRect(x, y, 0, 0); };
    QTest::newRow("96 dpi") << 96 << 14 << 16 << 14 << QSize(512, 339)
                            << QList<QRect> {
                                   corner(0, 0), // Label1
                                   corner(32, 26), // Label2: 40 * 0.8, 25.6
                                   corner(6, 51), // Label3: 6.4, 51.2
                                   QRect(0, 83, 512, 256), // Imagegehrung: top 83.2, bottom 339.2
                                   corner(179, 26), // Label4: 179.2
                                   corner(211, 0), // Label5: 211.2
                                   corner(352, 26), // Label6
                                   corner(186, 51), // Label7: 185.6
                                   QRect(109, 0, 65, 22), // EditEckenanzahl: 108.8 to 173.6, 0 to 22.4
                                   QRect(109, 26, 65, 22), // EditEckWinkel: 25.6 to 48
                                   QRect(109, 51, 65, 23), // EditGehrungsWinkel: 51.2 to 73.6
                                   QRect(282, 26, 64, 22), // EditLaengendifferenz: 281.6 to 346.4
                                   QRect(282, 0, 64, 22), // EditFriesbreite
                               };
    QTest::newRow("120 dpi: as stored") << 120 << 17 << 20 << 17 << QSize(640, 424)
                                        << QList<QRect> {
                                               corner(0, 0), // Label1
                                               corner(40, 32), // Label2
                                               corner(8, 64), // Label3
                                               QRect(0, 104, 640, 320), // Imagegehrung
                                               corner(224, 32), // Label4
                                               corner(264, 0), // Label5
                                               corner(440, 32), // Label6
                                               corner(232, 64), // Label7
                                               QRect(136, 0, 81, 28), // EditEckenanzahl
                                               QRect(136, 32, 81, 28), // EditEckWinkel
                                               QRect(136, 64, 81, 28), // EditGehrungsWinkel
                                               QRect(352, 32, 81, 28), // EditLaengendifferenz
                                               QRect(352, 0, 81, 28), // EditFriesbreite
                                           };
}

namespace {

QString Describe(const QRect& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString Name(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// Checks one control against its stored row and the place and font height expected for it.
void CheckControl(QWidget* control, const layout::ControlLayout& c, const QRect& place, int windowFontPixels,
    int ownFontPixels)
{
    const QString name = Name(c.name);
    QCOMPARE(control->objectName(), name);
    const int expectedPixels = c.font == layout::FontSource::OwnCopy ? ownFontPixels : windowFontPixels;
    switch (c.kind) {
    case layout::ControlKind::Label: {
        auto* label = qobject_cast<Label*>(control);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->text(), Name(c.caption));
        QVERIFY2(label->pos() == place.topLeft(),
            qPrintable(name + QStringLiteral(" at ") + Describe(label->geometry())
                + QStringLiteral(", expected corner ") + Describe(place)));
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->font().pixelSize(), expectedPixels);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        break;
    }
    case layout::ControlKind::Edit: {
        auto* edit = qobject_cast<Edit*>(control);
        QVERIFY2(edit, qPrintable(name));
        QVERIFY2(edit->geometry() == place,
            qPrintable(name + QStringLiteral(" at ") + Describe(edit->geometry())
                + QStringLiteral(", expected ") + Describe(place)));
        QCOMPARE(edit->font().pixelSize(), expectedPixels);
        QCOMPARE(edit->isReadOnly(), c.readOnly);
        QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
        QVERIFY(edit->hasFrame());
        break;
    }
    case layout::ControlKind::Image:
        QVERIFY2(qobject_cast<Image*>(control), qPrintable(name));
        QVERIFY2(control->geometry() == place,
            qPrintable(name + QStringLiteral(" at ") + Describe(control->geometry())
                + QStringLiteral(", expected ") + Describe(place)));
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
        break;
    }
}

} // namespace

void LayoutTest::controlsAtResolution()
{
    QFETCH(int, dpi);
    QFETCH(int, windowFontPixels);
    QFETCH(int, measured);
    QFETCH(int, ownFontPixels);
    QFETCH(QSize, client);
    QFETCH(QList<QRect>, places);
    Form1Fixture fixture(dpi, false);
    TForm1& form = fixture.form();

    QCOMPARE(form.pixelsPerInch(), dpi);
    QCOMPARE(form.font().pixelSize(), windowFontPixels);
    // The font names the face the layout stores only where this desktop has one of that name.
    QCOMPARE(form.font().families().contains(QStringLiteral("MS Sans Serif")),
        QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")));
    QCOMPARE(form.font().bold(), false);
    QCOMPARE(form.font().italic(), false);
    QCOMPARE(form.measuredTextHeight(), QFontMetrics(form.font()).height());
    // The figures hold for the face they were worked out with; another face is a missing font here,
    // not a fault of the layout, and says so.
    QVERIFY2(form.measuredTextHeight() == measured,
        qPrintable(QStringLiteral("the window font here is %1, whose \"0\" is %2 pixels high, not %3: "
                                  "install DejaVu Sans Condensed (fonts-dejavu-extra, as "
                                  "tools/install-deps.sh does)")
                       .arg(QFontInfo(form.font()).family())
                       .arg(form.measuredTextHeight())
                       .arg(measured)));

    const QList<QWidget*> children = form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(children.size(), qsizetype(layout::kForm1Controls.size()));
    QCOMPARE(places.size(), children.size());
    for (std::size_t i = 0; i < layout::kForm1Controls.size(); ++i) {
        CheckControl(children[qsizetype(i)], layout::kForm1Controls[i], places[qsizetype(i)],
            windowFontPixels, ownFontPixels);
        if (QTest::currentTestFailed())
            return;
    }
    // Each control is kept in the window's member of its name.
    const std::pair<const QWidget*, const char*> members[] = { { form.Label1, "Label1" },
        { form.Label2, "Label2" }, { form.Label3, "Label3" }, { form.Imagegehrung, "Imagegehrung" },
        { form.Label4, "Label4" }, { form.Label5, "Label5" }, { form.Label6, "Label6" },
        { form.Label7, "Label7" }, { form.EditEckenanzahl, "EditEckenanzahl" },
        { form.EditEckWinkel, "EditEckWinkel" }, { form.EditGehrungsWinkel, "EditGehrungsWinkel" },
        { form.EditLaengendifferenz, "EditLaengendifferenz" }, { form.EditFriesbreite, "EditFriesbreite" } };
    for (const auto& [member, name] : members)
        QVERIFY2(member == form.findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly), name);
    QCOMPARE(form.size(), client);
}

void LayoutTest::windowEnclosesItsControls_data()
{
    controlsAtResolution_data();
}

void LayoutTest::windowEnclosesItsControls()
{
    QFETCH(int, dpi);
    Form1Fixture fixture(dpi, false);
    TForm1& form = fixture.form();
    QRect enclosing;
    for (const QWidget* child : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        enclosing |= child->geometry();
    QCOMPARE(form.size(), QSize(enclosing.right() + 1, enclosing.bottom() + 1));
    // The sketch area spans the window's whole width and closes it at the bottom.
    QCOMPARE(form.Imagegehrung->geometry().right(), enclosing.right());
    QCOMPARE(form.Imagegehrung->geometry().bottom(), enclosing.bottom());
}

void LayoutTest::screenResolutionIsUsedByDefault()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    QCOMPARE(form.pixelsPerInch(), form.logicalDpiY());
    // Under the test runner the offscreen screen is given its resolution through QT_FONT_DPI.
    if (const char* dpi = std::getenv("QT_FONT_DPI"))
        QCOMPARE(form.pixelsPerInch(), std::atoi(dpi));
    Form1Fixture explicitly(form.logicalDpiY(), false);
    QCOMPARE(form.size(), explicitly.form().size());
    QCOMPARE(form.Imagegehrung->geometry(), explicitly.form().Imagegehrung->geometry());
}

void LayoutTest::windowCaptionPlaceAndIcon()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    const QString caption
        = WindowCaption(QString::fromUtf8(TAVRELO_AUTHOR_NAME), QString::fromUtf8(TAVRELO_WEB_ADDRESS));
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(Form1Caption(), caption);
    // A screen reader announces the window by the same caption.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(window != nullptr);
    QCOMPARE(window->text(QAccessible::Name), caption);
    QCOMPARE(form.pos(), QPoint(320, 125));
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.windowIcon().cacheKey(), fixture.application().icon().cacheKey());
    QCOMPARE(QApplication::windowIcon().cacheKey(), fixture.application().icon().cacheKey());
}

void LayoutTest::iconIsAMiterJointIn16Colours()
{
    const QImage icon(QStringLiteral(":/MAINICON"));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb c = icon.pixel(x, y);
            colours.insert(c);
            opaque += qAlpha(c) == 255 ? 1 : 0;
        }
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    // Two boards cover a good part of the picture, and the corners of the square stay clear.
    QVERIFY(opaque > 32 * 32 / 4);
    QCOMPARE(qAlpha(icon.pixel(31, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(31, 31)), 0);
}

void LayoutTest::fieldsCarryTheirLabelsAsAccessibleNames()
{
    Form1Fixture fixture(0, false);
    TForm1& form = fixture.form();
    const std::pair<Edit*, const char*> expected[] = { { form.EditEckenanzahl, "Anzahl der Ecken" },
        { form.EditEckWinkel, "Eckwinkel" }, { form.EditGehrungsWinkel, "Gehrungswinkel" },
        { form.EditLaengendifferenz, "Längendifferenz" }, { form.EditFriesbreite, "Friesbreite" } };
    for (const auto& [edit, name] : expected)
        QCOMPARE(edit->accessibleName(), QString::fromUtf8(name));
    QCOMPARE(form.Label3->buddy(), form.EditGehrungsWinkel);
    QCOMPARE(form.Label4->buddy(), form.EditLaengendifferenz);
}

// In the layout as made, every caption ends before the field to its right, and the two on the
// right before the window's edge; the font standing in for the window font must keep that.
void LayoutTest::captionsFitBesideTheirFields()
{
    Form1Fixture fixture(120, false);
    TForm1& form = fixture.form();
    const std::pair<Label*, int> captions[] = { { form.Label1, form.EditEckenanzahl->x() },
        { form.Label2, form.EditEckWinkel->x() }, { form.Label3, form.EditGehrungsWinkel->x() },
        { form.Label4, form.EditLaengendifferenz->x() }, { form.Label5, form.EditFriesbreite->x() },
        { form.Label6, form.width() }, { form.Label7, form.width() } };
    for (const auto& [label, limit] : captions)
        QVERIFY2(label->x() + label->width() <= limit,
            qPrintable(QStringLiteral("%1 \"%2\" ends at %3, beyond %4 (font %5)")
                           .arg(label->objectName(), label->text())
                           .arg(label->x() + label->width())
                           .arg(limit)
                           .arg(QFontInfo(label->font()).family())));
}

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
