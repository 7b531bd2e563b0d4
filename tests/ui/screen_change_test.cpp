// The window moved between two screens of different scale, as between a monitor at 100 % and a
// laptop at 200 %: with no key pressed, the sketch is drawn again in the pixels of the screen the
// window is on, and the window shows it pixel for pixel.
#include "form_fixture.h"
#include "sketch/qimage_image.h"
#include "sketch/sketch.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cmath>

using namespace tavrelo;

class ScreenChangeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { SetLocaleDecimalSeparator(','); }
    void sketchFollowsTheScreen();

private:
    QScreen* m_monitor = nullptr; // ratio 1
    QScreen* m_laptop = nullptr; // ratio 2
};

// Run with two screens whose ratios are 1 and 2, in that order (see CMakeLists.txt).
void ScreenChangeTest::initTestCase()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    m_monitor = screens[0];
    m_laptop = screens[1];
    QCOMPARE(m_monitor->devicePixelRatio(), 1.0);
    QCOMPARE(m_laptop->devicePixelRatio(), 2.0);
}

namespace {

// The window's grab where the image control sits, in device pixels, with the bitmap's ratio.
QImage ShownSketch(TForm1& form, QSize devicePixels)
{
    const QPixmap window = form.grab();
    const qreal ratio = window.devicePixelRatio();
    const QPoint topLeft = form.Imagegehrung->pos();
    const QPoint deviceTopLeft(
        int(std::floor(topLeft.x() * ratio + 0.5)), int(std::floor(topLeft.y() * ratio + 0.5)));
    QImage area
        = window.toImage().convertToFormat(QImage::Format_RGB32).copy(QRect(deviceTopLeft, devicePixels));
    area.setDevicePixelRatio(ratio);
    return area;
}

} // namespace

void ScreenChangeTest::sketchFollowsTheScreen()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    QWindow* window = form.windowHandle();
    QVERIFY(window != nullptr);
    window->setScreen(m_monitor);
    WaitUntil([&] { return form.Imagegehrung->devicePixelRatio() == 1.0; });
    QCOMPARE(form.Imagegehrung->devicePixelRatio(), 1.0);
    const QSize logical = form.Imagegehrung->size();

    // The sketch for 7 corners, then only moves: no key pressed, no field changed.
    form.EditEckenanzahl->setFocus();
    TypeText(QStringLiteral("7"));
    const QString miter = form.EditGehrungsWinkel->text();
    const double m = form.GehrungsWinkelWert;

    for (QScreen* screen : { m_laptop, m_monitor, m_laptop }) {
        const qreal ratio = screen->devicePixelRatio();
        const QString where = QStringLiteral("on the screen at ratio %1").arg(ratio);
        window->setScreen(screen);
        WaitUntil([&] { return form.Imagegehrung->devicePixelRatio() == ratio; });
        QCOMPARE(form.Imagegehrung->devicePixelRatio(), ratio);
        // Painted again by the window system's own repaint, not by a reaction of the program.
        WaitUntil([&] { return form.Imagegehrung->picture().devicePixelRatio() == ratio; });
        QVERIFY2(form.Imagegehrung->picture().devicePixelRatio() == ratio, qPrintable(where));
        BitmapSketchImage expected(logical, ratio);
        DrawGehrung(expected, m);
        QVERIFY2(form.Imagegehrung->picture() == expected.Image(), qPrintable(where));
        QVERIFY2(ShownSketch(form, expected.Image().size()) == expected.Image(), qPrintable(where));
        QCOMPARE(form.Imagegehrung->size(), logical);
        QCOMPARE(form.EditGehrungsWinkel->text(), miter);
    }
}

QTEST_MAIN(ScreenChangeTest)
#include "screen_change_test.moc"
