// The window on a screen with more device pixels than logical ones (QT_SCALE_FACTOR): the sketch's
// bitmap holds the screen's own pixels and the window shows them one for one.
#include "form_fixture.h"
#include "sketch/qimage_image.h"
#include "sketch/sketch.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

#include <cmath>

using namespace tavrelo;

class RatioTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { SetLocaleDecimalSeparator(','); }

    void bitmapInTheScreensPixels_data();
    void bitmapInTheScreensPixels();
    void windowShowsTheBitmapPixelForPixel_data();
    void windowShowsTheBitmapPixelForPixel();

private:
    qreal m_ratio = 1.0;
};

// The screen's ratio this run was started with; a run at 1 would prove nothing here.
void RatioTest::initTestCase()
{
    bool ok = false;
    m_ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    QVERIFY2(ok && m_ratio > 1.0, "run with QT_SCALE_FACTOR above 1");
}

namespace {

// The same sketch drawn apart on a bitmap of the control's size and ratio.
QImage ExpectedSketch(QSize size, qreal ratio, double m)
{
    BitmapSketchImage image(size, ratio);
    DrawGehrung(image, m);
    return image.Image();
}

void AddResolutions()
{
    QTest::addColumn<int>("pixelsPerInch");
    QTest::newRow("120 dpi") << 120;
    QTest::newRow("96 dpi") << 96; // the image at an odd logical top, 83
}

} // namespace

void RatioTest::bitmapInTheScreensPixels_data()
{
    AddResolutions();
}

void RatioTest::bitmapInTheScreensPixels()
{
    QFETCH(int, pixelsPerInch);
    Form1Fixture fixture(pixelsPerInch);
    TForm1& form = fixture.form();
    QCOMPARE(form.Imagegehrung->devicePixelRatio(), m_ratio);

    const QSize logical = form.Imagegehrung->size();
    const QImage& picture = form.Imagegehrung->picture();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.devicePixelRatio(), m_ratio);
    // Whole device pixels for the whole control: 640 x 320 gives 1280 x 640 at 2, 960 x 480 at 1.5.
    QCOMPARE(picture.width(), int(std::floor(logical.width() * m_ratio + 0.5)));
    QCOMPARE(picture.height(), int(std::floor(logical.height() * m_ratio + 0.5)));
    if (m_ratio == 2.0) {
        QCOMPARE(picture.size(), logical * 2);
    }
    QCOMPARE(picture, ExpectedSketch(logical, m_ratio, 45.0));

    form.EditEckenanzahl->setFocus();
    TypeText(QStringLiteral("6"));
    QCOMPARE(form.EditGehrungsWinkel->text(), QStringLiteral("60,00"));
    QCOMPARE(form.Imagegehrung->picture(), ExpectedSketch(logical, m_ratio, 60.0));
    QCOMPARE(form.Imagegehrung->picture().devicePixelRatio(), m_ratio);
}

void RatioTest::windowShowsTheBitmapPixelForPixel_data()
{
    AddResolutions();
}

// A grab of the whole window holds the bitmap unchanged where the control sits: not enlarged, not
// smoothed, not shifted by a device pixel.
void RatioTest::windowShowsTheBitmapPixelForPixel()
{
    QFETCH(int, pixelsPerInch);
    Form1Fixture fixture(pixelsPerInch);
    TForm1& form = fixture.form();
    form.EditEckenanzahl->setFocus();
    TypeText(QStringLiteral("7"));
    const QImage& picture = form.Imagegehrung->picture();

    const QPixmap window = form.grab();
    QCOMPARE(window.devicePixelRatio(), m_ratio);
    const QImage shown = window.toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint topLeft = form.Imagegehrung->pos();
    const QPoint deviceTopLeft(
        int(std::floor(topLeft.x() * m_ratio + 0.5)), int(std::floor(topLeft.y() * m_ratio + 0.5)));
    QImage area = shown.copy(QRect(deviceTopLeft, picture.size()));
    area.setDevicePixelRatio(picture.devicePixelRatio());
    if (area != picture) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (area.pixel(x, y) != picture.pixel(x, y))
                    QFAIL(
                        qPrintable(QStringLiteral("first difference at %1, %2 of the bitmap").arg(x).arg(y)));
    }
}

QTEST_MAIN(RatioTest)
#include "ratio_test.moc"
