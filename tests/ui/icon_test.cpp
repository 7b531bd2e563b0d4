// The program's icon: the hand-drawn 32 x 32 picture stays the window's, the window carries the
// sizes desktops ask for, and the scalable drawing that all other sizes come from shows the same
// picture as the 32 x 32 one.
#include "ui/platform/application.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <cstdlib>

using namespace tavrelo;

class IconTest : public QObject {
    Q_OBJECT

private slots:
    void windowIconCarriesEverySize();
    void windowSizesShowTheDrawing();
    void scalableDrawingShowsThePixelPicture();
};

void IconTest::windowIconCarriesEverySize()
{
    Application application(QStringLiteral("/usr/bin/tavrelo"));
    const QIcon& icon = application.icon();
    const QList<QSize> available = icon.availableSizes();
    for (const int size : { 16, 24, 32, 48, 64, 128, 256 }) {
        QVERIFY2(available.contains(QSize(size, size)), qPrintable(QString::number(size)));
        QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
    }
    // The 32 x 32 entry is the program's own picture, pixel for pixel.
    const QImage own = QImage(QStringLiteral(":/MAINICON")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32), own);
    // Once the program's window is shown, every window without an icon of its own shows it too.
    QWidget window;
    application.showMainWindow(window);
    QCOMPARE(QApplication::windowIcon().cacheKey(), icon.cacheKey());
}

// The other sizes the window carries are the drawings of the scalable icon, pixel for pixel: they are
// stored as raw pixels, and a wrong row length, byte order or premultiplication shows here.
void IconTest::windowSizesShowTheDrawing()
{
    Application application(QStringLiteral("/usr/bin/tavrelo"));
    for (const int size : { 16, 24, 48, 64, 128, 256 }) {
        const QString drawing = QStringLiteral(TAVRELO_ICON_DIR "/%1.png").arg(size);
        const QImage drawn = QImage(drawing).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(drawn.size(), QSize(size, size));
        const QImage carried
            = application.icon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(carried == drawn, qPrintable(QStringLiteral("%1 x %1").arg(size)));
    }
}

// The scalable drawing, drawn at 32 x 32, against the pixel picture: the same pixels are covered,
// and each pixel's colour is nearest to the pixel picture's colour there. Only the pixels along the
// miter line may differ, since a smooth diagonal there falls between two pixels.
void IconTest::scalableDrawingShowsThePixelPicture()
{
    const QImage own = QImage(QStringLiteral(":/MAINICON")).convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = QImage(QStringLiteral(TAVRELO_ICON_SVG_32)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), QSize(32, 32));
    QSet<QRgb> paletteSet;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(own.pixel(x, y)) == 255)
                paletteSet.insert(own.pixel(x, y));
    const QList<QRgb> palette = paletteSet.values();
    const auto nearest = [&palette](QRgb c) {
        QRgb best = palette.front();
        int bestDistance = -1;
        for (const QRgb p : palette) {
            const int dr = qRed(p) - qRed(c), dg = qGreen(p) - qGreen(c), db = qBlue(p) - qBlue(c);
            const int distance = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || distance < bestDistance) {
                best = p;
                bestDistance = distance;
            }
        }
        return best;
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The miter line runs through the pixel centres with x + y = 31.
            if (std::abs(x + y - 31) <= 1)
                continue;
            const QRgb o = own.pixel(x, y), d = drawn.pixel(x, y);
            const QString where = QStringLiteral("pixel %1,%2").arg(x).arg(y);
            if (qAlpha(o) == 0) {
                QVERIFY2(qAlpha(d) == 0, qPrintable(where + QStringLiteral(" should be clear")));
                continue;
            }
            QVERIFY2(qAlpha(d) == 255, qPrintable(where + QStringLiteral(" should be covered")));
            QVERIFY2(nearest(d) == o,
                qPrintable(QStringLiteral("%1: drawn #%2, the pixel picture has #%3")
                               .arg(where)
                               .arg(d & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                               .arg(o & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
        }
}

QTEST_MAIN(IconTest)
#include "icon_test.moc"
