// The window under one font set of its own (FONTCONFIG_FILE, written by tests/ui/window_font.cmake):
// whichever face shows the window font there, every caption is painted whole and ends before its
// field, and the fields show their texts unclipped; and fontconfig is asked for no face that the set
// lacks.
#include "form_fixture.h"
#include "ui/layout.h"
#include "ui/window_font.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace tavrelo;

namespace {

QString Env(const char* name)
{
    return qEnvironmentVariable(name);
}

QStringList EnvList(const char* name)
{
    return Env(name).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// Fontconfig names a face that two makers ship with the maker: "Nimbus Sans Narrow [urw]".
QString WithoutMaker(QString family)
{
    return family.remove(QRegularExpression(QStringLiteral("\\s*\\[[^\\]]*\\]$")));
}

QString ShownFace(const QWidget& widget)
{
    return WithoutMaker(QFontInfo(widget.font()).family());
}

// The columns and rows an image's marked pixels span.
struct Ink {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

template <typename Marked> Ink FindMarked(const QRect& area, Marked marked)
{
    Ink ink;
    ink.left = area.right() + 1;
    ink.top = area.bottom() + 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (marked(x, y)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// The pixels inside `area` that differ from the background.
Ink FindInk(const QImage& image, const QRect& area, QRgb background)
{
    return FindMarked(area, [&](int x, int y) { return image.pixel(x, y) != background; });
}

// The pixels inside `area` in which two pictures of the same widget differ.
Ink FindChange(const QImage& image, const QImage& before, const QRect& area)
{
    return FindMarked(area, [&](int x, int y) { return image.pixel(x, y) != before.pixel(x, y); });
}

// The text painted with nothing around it to cut it: its ink relative to the pen's start on the
// top of the line.
Ink FreeInk(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    const int margin = metrics.height();
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, 3 * metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(margin, margin + metrics.ascent()), text);
    }
    Ink ink = FindInk(image, image.rect(), QColor(Qt::white).rgb());
    ink.left -= margin;
    ink.right -= margin;
    ink.top -= margin;
    ink.bottom -= margin;
    return ink;
}

QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A style that frames line edits wider than any other widget, as some desktop styles size frames
// by the kind of widget.
class WideLineEditFrameStyle : public QProxyStyle {
public:
    static constexpr int kExtra = 4;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int width = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_DefaultFrameWidth && qobject_cast<const QLineEdit*>(widget) ? width + kExtra
                                                                                        : width;
    }
};

// A field keeps this much room on either side of its text.
constexpr int kFieldTextMargin = 2;

// The argument with which this test program opens the window alone and prints the face it shows.
constexpr const char* kOpenWindowAlone = "--open-window-alone";

int OpenWindowAlone()
{
    SetLocaleDecimalSeparator(',');
    Form1Fixture fixture(0, false);
    QApplication::processEvents(); // the first paint
    std::fprintf(stderr, "%s\n", qPrintable(ShownFace(fixture.form())));
    return 0;
}

// The family each pattern that fontconfig substituted or matched asked for first, by its own
// account (FC_DEBUG: match and edit), while a child process opened the window alone. The face the
// child's window shows goes into `shown`.
QSet<QString> FamiliesFontconfigWasAskedFor(QString& shown)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FC_DEBUG"), QStringLiteral("5"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(kOpenWindowAlone) });
    QByteArray account;
    while (child.state() != QProcess::NotRunning && child.waitForReadyRead(60000))
        account += child.readAllStandardOutput();
    child.waitForFinished(60000);
    account += child.readAllStandardOutput();
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        qFatal("the window alone failed: %s", qPrintable(errors));
    shown = errors.trimmed().split(QLatin1Char('\n')).constLast();

    // A pattern prints each of its elements on a line of its own: a tab, the element's name, a
    // colon, then the values, each quoted and followed by its binding ("(s)", "(w)").
    QSet<QString> asked;
    static const QRegularExpression first(QStringLiteral("^\tfamily: \"([^\"]*)\""));
    for (const QByteArray& line : account.split('\n')) {
        const QRegularExpressionMatch match = first.match(QString::fromUtf8(line));
        if (match.hasMatch())
            asked.insert(match.captured(1));
    }
    return asked;
}

} // namespace

class WindowFontTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFacesAreFoundByName();
    void windowShowsTheFaceStandingIn();
    void fieldsAndSketchKeepTheirPlaces();
    void captionsArePaintedWholeBeforeTheirFields();
    void fieldTextsAreNotClipped_data();
    void fieldTextsAreNotClipped();
    void fieldsMeasuredAsTheStyleFramesLineEdits();
    void fontconfigIsAskedOnlyForInstalledFaces();

private:
    QString m_set;
    int m_dpi = 0;
};

void WindowFontTest::initTestCase()
{
    SetLocaleDecimalSeparator(',');
    m_set = Env("TAVRELO_FONT_SET");
    QVERIFY2(!m_set.isEmpty() && qEnvironmentVariableIsSet("FONTCONFIG_FILE"),
        "run through ctest: the font set comes from FONTCONFIG_FILE and TAVRELO_FONT_SET");
    m_dpi = Env("QT_FONT_DPI").toInt();
    QVERIFY2(m_dpi > 0, "QT_FONT_DPI gives the screen's resolution");

    const QString where
        = QStringLiteral("font set '%1' (FONTCONFIG_FILE=%2)").arg(m_set, Env("FONTCONFIG_FILE"));
    // The faces each set is about must really be there, and the set must have taken effect.
    for (const QString& family : EnvList("TAVRELO_FONTS_OFFERED"))
        QVERIFY2(QFontDatabase::hasFamily(family),
            qPrintable(QStringLiteral("%1 offers no '%2': install the fonts tools/install-deps.sh lists")
                           .arg(where, family)));
    for (const QString& family : EnvList("TAVRELO_FONTS_LACKING"))
        QVERIFY2(!QFontDatabase::hasFamily(family),
            qPrintable(QStringLiteral("%1 still offers '%2'").arg(where, family)));
    const QStringList only = EnvList("TAVRELO_FONTS_ONLY");
    if (!only.isEmpty()) {
        QSet<QString> offered;
        // The toolkit lists the generic names beside the installed faces.
        const QSet<QString> generic
            = { QStringLiteral("Sans Serif"), QStringLiteral("Serif"), QStringLiteral("Monospace") };
        for (const QString& family : QFontDatabase::families()) {
            if (!generic.contains(family))
                offered.insert(WithoutMaker(family));
        }
        const QSet<QString> expected(only.begin(), only.end());
        QVERIFY2(offered == expected,
            qPrintable(QStringLiteral(
                "%1 offers [%2], expected exactly [%3]; install the fonts tools/install-deps.sh "
                "lists")
                           .arg(where, QStringList(offered.begin(), offered.end()).join(QStringLiteral(", ")),
                               only.join(QStringLiteral(", ")))));
    }
}

// The window's own look-up of a face agrees with the toolkit's, for every name it asks about and
// every name the set is about, in any case; and a name no desktop has is not found.
void WindowFontTest::installedFacesAreFoundByName()
{
    const QStringList names = QStringList { StoredWindowFace() } + NarrowWindowFaces()
        + EnvList("TAVRELO_FONTS_OFFERED") + EnvList("TAVRELO_FONTS_LACKING") + EnvList("TAVRELO_FONTS_ONLY");
    for (const QString& name : names) {
        const bool installed = QFontDatabase::hasFamily(name);
        QVERIFY2(FamilyInstalled(name) == installed, qPrintable(name));
        QVERIFY2(FamilyInstalled(name.toUpper()) == installed, qPrintable(name.toUpper()));
    }
    QVERIFY(!FamilyInstalled(QStringLiteral("Tavrelo Sans Nowhere")));
}

void WindowFontTest::windowShowsTheFaceStandingIn()
{
    Form1Fixture fixture(0, false);
    TForm1& form = fixture.form();
    QCOMPARE(form.pixelsPerInch(), m_dpi);
    const QString face = Env("TAVRELO_WINDOW_FACE");
    qInfo("%s at %d dpi: %s, stretch %d, %d px, text height %d", qPrintable(m_set), m_dpi,
        qPrintable(QFontInfo(form.font()).family()), form.font().stretch(), form.font().pixelSize(),
        form.measuredTextHeight());
    QCOMPARE(ShownFace(form), face);
    // The stored face is asked for exactly where the desktop has it.
    QCOMPARE(
        form.font().families().contains(StoredWindowFace()), QFontDatabase::hasFamily(StoredWindowFace()));
    // Every caption and field shows the same face, those with a copy of the font of their own too.
    for (QWidget* child : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<Label*>(child) || qobject_cast<Edit*>(child))
            QVERIFY2(ShownFace(*child) == face,
                qPrintable(child->objectName() + QStringLiteral(": ") + ShownFace(*child)));
    }
    if (Env("TAVRELO_WINDOW_FACE_WIDTH") == QLatin1String("condensed")) {
        QVERIFY2(form.font().stretch() >= QFont::Condensed && form.font().stretch() < QFont::Unstretched,
            qPrintable(QString::number(form.font().stretch())));
        QCOMPARE(form.Label1->font().stretch(), form.font().stretch());
        QCOMPARE(form.EditGehrungsWinkel->font().stretch(), form.font().stretch());
    } else {
        QCOMPARE(form.font().stretch(), int(QFont::AnyStretch));
    }
    // Where the face shown keeps the layout's stored figures, they hold unchanged.
    if (Env("TAVRELO_LAYOUT_AS_MADE") == QLatin1String("1")) {
        QCOMPARE(form.font().pixelSize(), layout::WindowFontPixelHeight(m_dpi));
        QCOMPARE(form.measuredTextHeight(), m_dpi == 120 ? 20 : 16);
        QCOMPARE(form.size(), m_dpi == 120 ? QSize(640, 424) : QSize(512, 339));
        QCOMPARE(form.EditGehrungsWinkel->geometry(),
            m_dpi == 120 ? QRect(136, 64, 81, 28) : QRect(109, 51, 65, 23));
    }
}

void WindowFontTest::fieldsAndSketchKeepTheirPlaces()
{
    Form1Fixture fixture(0, false);
    TForm1& form = fixture.form();
    const int measured = form.measuredTextHeight();
    QCOMPARE(measured, QFontMetrics(form.font()).height());
    for (const layout::ControlLayout& c : layout::kForm1Controls) {
        const QString name = QString::fromUtf8(c.name.data(), qsizetype(c.name.size()));
        const QWidget* control = form.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        QVERIFY2(control, qPrintable(name));
        const layout::Rect r = layout::ScaleRect(c.bounds, measured);
        if (c.kind == layout::ControlKind::Label)
            QCOMPARE(control->pos(), QPoint(r.left, r.top));
        else
            QCOMPARE(control->geometry(), QRect(r.left, r.top, r.width, r.height));
    }
    // The window is as wide as the sketch area: no caption pushes it wider.
    QCOMPARE(form.width(), form.Imagegehrung->width());
}

void WindowFontTest::captionsArePaintedWholeBeforeTheirFields()
{
    Form1Fixture fixture(0, false);
    TForm1& form = fixture.form();
    const QImage window = Grab(form);
    const QString screenshot = Env("TAVRELO_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QDir().mkpath(QFileInfo(screenshot).absolutePath());
        QVERIFY2(window.save(screenshot), qPrintable(screenshot));
    }
    const QRgb background = form.palette().color(QPalette::Window).rgb();

    const std::pair<Label*, QWidget*> captions[]
        = { { form.Label1, form.EditEckenanzahl }, { form.Label2, form.EditEckWinkel },
              { form.Label3, form.EditGehrungsWinkel }, { form.Label4, form.EditLaengendifferenz },
              { form.Label5, form.EditFriesbreite }, { form.Label6, nullptr }, { form.Label7, nullptr } };
    for (const auto& [label, field] : captions) {
        const int limit = field ? field->x() : form.width();
        const QString what = QStringLiteral("%1 \"%2\" in %3 at %4 dpi")
                                 .arg(label->objectName(), label->text(), ShownFace(*label))
                                 .arg(m_dpi);
        // The caption's box ends before the field, which would lie on top of it ...
        QVERIFY2(label->x() + label->width() <= limit,
            qPrintable(QStringLiteral("%1: its box ends at %2, the field begins at %3")
                           .arg(what)
                           .arg(label->x() + label->width())
                           .arg(limit)));
        // ... so does the whole caption, as the face paints it, ...
        const Ink free = FreeInk(label->font(), label->text());
        QVERIFY2(!free.empty(), qPrintable(what));
        QVERIFY2(label->x() + free.right < limit,
            qPrintable(QStringLiteral("%1 ends at %2, the field begins at %3")
                           .arg(what)
                           .arg(label->x() + free.right)
                           .arg(limit)));
        // ... the caption shows all of it ...
        const QImage own = Grab(*label);
        const Ink shown = FindInk(own, own.rect(), background);
        QVERIFY2(shown.right == free.right,
            qPrintable(
                QStringLiteral("%1 shows ink up to %2 of %3").arg(what).arg(shown.right).arg(free.right)));
        // ... and so does the window, where nothing else covers it.
        const QRect band(label->x(), label->y(), limit - label->x(), label->height());
        const Ink inWindow = FindInk(window, band, background);
        QVERIFY2(inWindow.right == label->x() + free.right,
            qPrintable(QStringLiteral("%1: the window shows ink up to %2, expected %3")
                           .arg(what)
                           .arg(inWindow.right)
                           .arg(label->x() + free.right)));
    }
}

void WindowFontTest::fieldTextsAreNotClipped_data()
{
    QTest::addColumn<QString>("corners");
    QTest::addColumn<QString>("frieze");
    QTest::addColumn<QString>("cornerAngle"); // shows that the reaction ran
    QTest::newRow("start values") << QString() << QString() << QStringLiteral("90,0");
    // 7 corners give the widest angles: 128,6 and 64,29.
    QTest::newRow("seven corners") << QStringLiteral("7") << QString() << QStringLiteral("128,6");
    QTest::newRow("wide frieze, six corners")
        << QStringLiteral("6") << QStringLiteral("1250,5") << QStringLiteral("120,0");
}

void WindowFontTest::fieldTextsAreNotClipped()
{
    QFETCH(QString, corners);
    QFETCH(QString, frieze);
    QFETCH(QString, cornerAngle);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    const auto typeInto = [](Edit* field, const QString& text) {
        if (text.isEmpty())
            return;
        field->setFocus(Qt::TabFocusReason); // selects the whole text, which typing replaces
        TypeText(text);
    };
    typeInto(form.EditEckenanzahl, corners);
    typeInto(form.EditFriesbreite, frieze);
    if (!corners.isEmpty())
        QCOMPARE(form.EditEckenanzahl->text(), corners);
    if (!frieze.isEmpty())
        QCOMPARE(form.EditFriesbreite->text(), frieze);
    QCOMPARE(form.EditEckWinkel->text(), cornerAngle);
    // Without the focus no field shows a caret or a selection: only its text is painted inside.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();

    for (Edit* field : { form.EditEckenanzahl, form.EditEckWinkel, form.EditGehrungsWinkel,
             form.EditLaengendifferenz, form.EditFriesbreite }) {
        const QString text = field->text();
        const QString what = QStringLiteral("%1 \"%2\" in %3 at %4 dpi")
                                 .arg(field->objectName(), text, ShownFace(*field))
                                 .arg(m_dpi);
        const QRect inside = FieldInside(*field);
        // The line fits the field's height, and the text its width: the field need not scroll.
        const QFontMetrics metrics(field->font());
        QVERIFY2(metrics.height() <= inside.height(),
            qPrintable(QStringLiteral("%1: line %2 high, inside %3")
                           .arg(what)
                           .arg(metrics.height())
                           .arg(inside.height())));
        const int used = qCeil(QFontMetricsF(field->font()).horizontalAdvance(text)) + 1;
        QVERIFY2(used <= inside.width() - 2 * kFieldTextMargin,
            qPrintable(
                QStringLiteral("%1: text %2 wide, inside %3").arg(what).arg(used).arg(inside.width())));
        // What the field paints inside is all of the text's ink: the pixels that change when the
        // text goes.
        const QImage image = Grab(*field);
        field->setText(QString());
        const QImage empty = Grab(*field);
        field->setText(text);
        const Ink shown = FindChange(image, empty, inside);
        const Ink free = FreeInk(field->font(), text);
        QVERIFY2(shown.width() == free.width() && shown.height() == free.height(),
            qPrintable(QStringLiteral("%1: shows ink %2 x %3, the text has %4 x %5")
                           .arg(what)
                           .arg(shown.width())
                           .arg(shown.height())
                           .arg(free.width())
                           .arg(free.height())));
        // Nothing of it touches the border of the inside, where the clip would cut.
        QVERIFY2(shown.top > inside.top() && shown.bottom < inside.bottom() && shown.left > inside.left()
                && shown.right < inside.right(),
            qPrintable(what));
    }
}

// Under a style that frames line edits wider than other widgets, the window font chosen under the
// plain style no longer leaves its line room inside the fields: the measuring sees the line edit's
// own frame (a style option filled by hand, without the widget, would see the narrower frame of
// other widgets), and the window goes on to another way.
void WindowFontTest::fieldsMeasuredAsTheStyleFramesLineEdits()
{
    if (Env("TAVRELO_LAYOUT_AS_MADE") != QLatin1String("1"))
        QSKIP("needs a face that keeps the stored figures");
    const QFont plain = WindowFont(layout::WindowFontPixelHeight(m_dpi));
    QVERIFY(CaptionsFit(plain));

    const QString plainStyle = QApplication::style()->name();
    QApplication::setStyle(new WideLineEditFrameStyle);
    const auto restore = qScopeGuard([&plainStyle] { QApplication::setStyle(plainStyle); });

    Edit lone;
    lone.resize(81, 28);
    const int frame = QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &lone);
    QCOMPARE(FieldInside(lone), QRect(frame, frame, 81 - 2 * frame, 28 - 2 * frame));
    QVERIFY2(
        !CaptionsFit(plain), "the line of the plain style's font no longer fits the wider-framed fields");

    // The window does not keep that font: the choice went on to another way.
    Form1Fixture fixture(0, false);
    TForm1& form = fixture.form();
    QVERIFY2(ShownFace(form) != WithoutMaker(QFontInfo(plain).family())
            || form.font().pixelSize() != plain.pixelSize() || form.font().stretch() != plain.stretch(),
        qPrintable(ShownFace(form)));
}

// The window asks fontconfig about no face that this desktop lacks: such a name would go through
// its whole substitution and fallback search at every start. A name this program might ask for
// heads a pattern only where the set offers it; the face the window shows does, which shows that
// the account is complete.
void WindowFontTest::fontconfigIsAskedOnlyForInstalledFaces()
{
    QString shown;
    const QSet<QString> asked = FamiliesFontconfigWasAskedFor(shown);
    QCOMPARE(shown, Env("TAVRELO_WINDOW_FACE"));
    QVERIFY2(asked.contains(shown),
        qPrintable(QStringLiteral("fontconfig's account names no pattern for '%1'; it has [%2]")
                       .arg(shown, QStringList(asked.begin(), asked.end()).join(QStringLiteral(", ")))));
    for (const QString& family : QStringList { StoredWindowFace() } + NarrowWindowFaces()) {
        if (asked.contains(family))
            QVERIFY2(QFontDatabase::hasFamily(family),
                qPrintable(QStringLiteral("fontconfig was asked for '%1', which font set '%2' lacks")
                               .arg(family, m_set)));
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true); // as every test of the window is run
    if (argc == 2 && std::strcmp(argv[1], kOpenWindowAlone) == 0)
        return OpenWindowAlone();
    WindowFontTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "window_font_test.moc"
