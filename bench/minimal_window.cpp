// The yardstick for Tavrelo's start-up: a plain Qt Widgets program that shows the same thirteen
// controls at the same place and size (seven labels, five single-line fields, one image area), and
// nothing else: no calculator, no key handling, no sketch, no error box. bench/startup.py starts it
// side by side with tavrelo and compares the time until the window is on screen and the peak memory.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace {

// The layout was drawn for 120 dots per inch with text 20 pixels high and a font of character
// height 17; on other screens the font follows the resolution and the boxes follow the measured
// text height, as they do in Tavrelo's own window.
constexpr int kDesignDpi = 120;
constexpr int kDesignTextHeight = 20;
constexpr int kDesignFontHeight = 17;

struct Box {
    int left, top, width, height;
};

class ImageArea : public QWidget {
public:
    explicit ImageArea(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.size() != size()) {
            // The same kind of picture the sketch paints: white with a black frame.
            m_image = QImage(size(), QImage::Format_RGB32);
            m_image.fill(Qt::white);
            QPainter framePainter(&m_image);
            framePainter.drawRect(0, 0, width() - 1, height() - 1);
        }
        QPainter(this).drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

int Scaled(int value, double factor)
{
    return static_cast<int>(std::lround(value * factor));
}

// Left and top, and right and bottom edges, each scaled and rounded; sizes are the differences.
QRect ScaledBox(Box box, double factor)
{
    const int left = Scaled(box.left, factor);
    const int top = Scaled(box.top, factor);
    return QRect(
        left, top, Scaled(box.left + box.width, factor) - left, Scaled(box.top + box.height, factor) - top);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));

    QFont font(QStringLiteral("MS Sans Serif"));
    const int dpi = window.logicalDpiY();
    font.setPixelSize(dpi == kDesignDpi
            ? kDesignFontHeight
            : static_cast<int>(std::lround(kDesignFontHeight * dpi / double(kDesignDpi))));
    window.setFont(font);
    const int measured = QFontMetrics(font).height();
    const double factor = measured == kDesignTextHeight ? 1.0 : measured / double(kDesignTextHeight);

    const QString decimal = QLocale().decimalPoint();
    const struct {
        const char* text;
        Box box;
    } labels[] = {
        { "Anzahl der Ecken", { 0, 0, 129, 20 } },
        { "Eckwinkel", { 40, 32, 74, 20 } },
        { "Gehrungswinkel", { 8, 64, 119, 20 } },
        { "Längendifferenz", { 224, 32, 120, 20 } },
        { "Friesbreite", { 264, 0, 80, 20 } },
        { "für einseitigen Schnitt", { 440, 32, 160, 20 } },
        { "Taschenrechner Formel:   LD = FB / tan ( GW )", { 232, 64, 346, 20 } },
    };
    const struct {
        QString text;
        Box box;
        bool readOnly;
    } edits[] = {
        { QStringLiteral("4"), { 136, 0, 81, 28 }, false },
        { QStringLiteral("90") + decimal + QStringLiteral("0"), { 136, 32, 81, 28 }, false },
        { QStringLiteral("45.00"), { 136, 64, 81, 28 }, false },
        { QStringLiteral("40") + decimal + QStringLiteral("0"), { 352, 32, 81, 28 }, true },
        { QStringLiteral("40") + decimal + QStringLiteral("0"), { 352, 0, 81, 28 }, false },
    };

    auto* image = new ImageArea(&window);
    image->setGeometry(ScaledBox({ 0, 104, 640, 320 }, factor));
    for (const auto& label : labels) {
        auto* caption = new QLabel(QString::fromUtf8(label.text), &window);
        caption->setGeometry(ScaledBox(label.box, factor));
        caption->adjustSize(); // labels size themselves to their captions
    }
    for (const auto& edit : edits) {
        auto* field = new QLineEdit(edit.text, &window);
        field->setReadOnly(edit.readOnly);
        field->setGeometry(ScaledBox(edit.box, factor));
    }

    window.resize(window.childrenRect().bottomRight().x() + 1, window.childrenRect().bottomRight().y() + 1);
    window.move(320, 125);
    window.show();
    return app.exec();
}
