// The yardstick for Tavrelo's start-up: a plain Qt Widgets program that shows the same thirteen
// controls at the same place and size (seven labels, five single-line fields, one image area), and
// nothing else: no calculator, no key handling, no sketch, no error box. bench/startup.py starts it
// side by side with tavrelo and compares the time until the window is on screen, the CPU time, the
// peak memory and the instructions of a start.
//
// It takes the window's stored layout and its scaling from ui/layout.h, so the geometry is the same
// by construction; from the window's library only that plain table and arithmetic are linked in.
//
// With the argument --default-font it leaves every control in Qt's default font: what the same
// window costs without a face of its own.
#include "ui/layout.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <string_view>
#include <vector>

using namespace tavrelo;

namespace {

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

// The face tavrelo shows where its package is installed, asked for straight, so that both windows
// lay out and paint the same glyphs at the same size; nothing is measured. This is what any Qt
// program showing that face pays.
QFont WindowFont(int pixelHeight)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(pixelHeight);
    return font;
}

// The texts the window's fields show after start: the same amount of text to lay out and paint.
QString StartText(std::string_view field)
{
    const QString decimal = QLocale().decimalPoint();
    if (field == "EditEckenanzahl")
        return QStringLiteral("4");
    if (field == "EditEckWinkel")
        return QStringLiteral("90") + decimal + QStringLiteral("0");
    if (field == "EditGehrungsWinkel")
        return QStringLiteral("45.00");
    return QStringLiteral("40") + decimal + QStringLiteral("0"); // frieze width and length difference
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool defaultFont = argc > 1 && std::string_view(argv[1]) == "--default-font";
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    if (!defaultFont)
        window.setFont(WindowFont(layout::WindowFontPixelHeight(window.logicalDpiY())));
    const int measured = QFontMetrics(window.font()).height();
    const QFont ownCopy = WindowFont(layout::OwnFontPixelHeight(measured));

    std::vector<layout::Rect> placed;
    for (const layout::ControlLayout& c : layout::kForm1Controls) {
        const layout::Rect r = layout::ScaleRect(c.bounds, measured);
        const QRect bounds(r.left, r.top, r.width, r.height);
        const QString caption = QString::fromUtf8(c.caption.data(), static_cast<qsizetype>(c.caption.size()));
        QWidget* control = nullptr;
        switch (c.kind) {
        case layout::ControlKind::Label:
            control = new QLabel(caption, &window);
            break;
        case layout::ControlKind::Edit: {
            auto* field = new QLineEdit(StartText(c.name), &window);
            field->setReadOnly(c.readOnly);
            control = field;
            break;
        }
        case layout::ControlKind::Image:
            control = new ImageArea(&window);
            break;
        }
        if (c.font == layout::FontSource::OwnCopy && !defaultFont)
            control->setFont(ownCopy);
        if (c.kind == layout::ControlKind::Label) {
            control->move(bounds.topLeft());
            control->resize(control->sizeHint()); // labels size themselves to their captions
        } else {
            control->setGeometry(bounds);
        }
        placed.push_back({ control->x(), control->y(), control->width(), control->height() });
    }

    const layout::Rect client = layout::EnclosingClientArea(placed);
    window.resize(client.width, client.height);
    window.move(layout::kFrameLeft, layout::kFrameTop);
    window.show();
    return app.exec();
}
