// Turns one size of the program's icon (a drawing as PNG, or the 32 x 32 pixel picture as XPM) into
// the raw pixels the window hands to the window system: 32-bit ARGB, not premultiplied, one row
// after the other, no header. The window then shows its icon at every size without decoding a
// picture at start.
//
// Each pixel is the 32-bit word 0xAARRGGBB in the host's byte order, as QImage::Format_ARGB32 holds
// it in memory (on x86: blue, green, red, alpha). The program reads the words where they lie, so the
// files are made on a machine of the program's own byte order, as a native build is.
//
// Usage: tavrelo-icon-pixels SIZE IN.png|IN.xpm OUT.argb
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: tavrelo-icon-pixels SIZE IN.png|IN.xpm OUT.argb\n", stderr);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    QImage image(QString::fromLocal8Bit(argv[2]));
    if (image.isNull() || image.width() != size || image.height() != size) {
        std::fprintf(stderr, "tavrelo-icon-pixels: %s is not a %d x %d picture\n", argv[2], size, size);
        return 1;
    }
    image.convertTo(QImage::Format_ARGB32);
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "tavrelo-icon-pixels: cannot write %s\n", argv[3]);
        return 1;
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const char*>(image.constScanLine(y));
        const qint64 length = qint64(image.width()) * 4;
        if (out.write(row, length) != length) {
            std::fprintf(stderr, "tavrelo-icon-pixels: cannot write %s\n", argv[3]);
            return 1;
        }
    }
    return out.flush() ? 0 : 1;
}
