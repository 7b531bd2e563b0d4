#include "ui/platform/application.h"

#include "calc/errors.h"
#include "calc/locale_separator.h"

// The sizes the build stores the program's picture in (written from ui/CMakeLists.txt).
#include "icon_sizes.h"

#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QResource>
#include <QWidget>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tavrelo {

QString ApplicationTitleFromPath(const QString& programPath)
{
    QString name = programPath.mid(programPath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    // The installed program file is "tavrelo"; the title starts with a capital all the same.
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString ErrorBoxText(const std::string& utf8Message)
{
    QString text = QString::fromStdString(utf8Message);
    if (!utf8Message.empty() && static_cast<unsigned char>(utf8Message.back()) > 0x2E)
        text += QLatin1Char('.');
    return text;
}

namespace {

// The program's picture at the sizes it is stored in, each read from the program's resources only
// when a size is first asked for: a desktop that never asks for the icon (a Wayland desktop takes
// it from the menu entry) costs the program nothing, and one that does gets the stored pixels.
class ProgramIconEngine : public QIconEngine {
public:
    // Square sizes, in pixels.
    explicit ProgramIconEngine(std::span<const int> sizes)
        : m_pictures(std::make_shared<Pictures>())
    {
        for (const int size : sizes)
            m_pictures->entries.push_back({ QSize(size, size), std::nullopt });
    }

    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("tavrelo.program"); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode != QIcon::Normal || state != QIcon::Off)
            return sizes;
        for (const Entry& e : m_pictures->entries)
            sizes.push_back(e.size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QSize stored = best(size).size;
        return stored.width() <= size.width() && stored.height() <= size.height()
            ? stored
            : stored.scaled(size, Qt::KeepAspectRatio);
    }

    // The stored picture nearest above the size asked for (else the largest), never enlarged; a
    // mode other than Normal is derived from it as the toolkit derives it for any icon.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture = read(best(size));
        if (picture.isNull())
            return picture;
        const QSize shown = actualSize(size, mode, state);
        if (picture.size() != shown)
            picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal)
            return picture;
        return QIcon(picture).pixmap(shown, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

private:
    struct Entry {
        QSize size;
        std::optional<QPixmap> picture; // none until first asked for
    };
    // Shared by the copies the toolkit makes of an icon, so a size is read once.
    struct Pictures {
        std::vector<Entry> entries;
    };

    Entry& best(const QSize& size) const
    {
        const auto area = [](const Entry* e) { return e->size.width() * e->size.height(); };
        Entry* fitting = nullptr;
        Entry* largest = nullptr;
        for (Entry& e : m_pictures->entries) {
            if (e.size.width() >= size.width() && e.size.height() >= size.height()
                && (!fitting || area(&e) < area(fitting)))
                fitting = &e;
            if (!largest || area(&e) > area(largest))
                largest = &e;
        }
        return fitting ? *fitting : *largest;
    }

    static QPixmap read(Entry& e)
    {
        if (!e.picture)
            e.picture = readRaw(e.size);
        return *e.picture;
    }

    // Stored as an X11 window manager takes them, which asks for every size as the window opens:
    // the window system's part reads them where they lie, in the program's read-only data (the
    // build stores them uncompressed), with no picture decoded, no image plugin looked for and no
    // pixel converted. A size whose bytes do not match gives no picture.
    static QPixmap readRaw(const QSize& size)
    {
        const QResource resource(QStringLiteral(":/icons/%1.argb").arg(size.width()));
        const qsizetype rowBytes = qsizetype(size.width()) * 4;
        if (resource.compressionAlgorithm() != QResource::NoCompression
            || resource.size() != rowBytes * size.height())
            return QPixmap();
        return QPixmap::fromImage(
            QImage(resource.data(), size.width(), size.height(), rowBytes, QImage::Format_ARGB32),
            Qt::NoFormatConversion);
    }

    std::shared_ptr<Pictures> m_pictures;
};

// The program's own 32 x 32 picture (MAINICON, its pixels taken out at build time), and the same
// picture at the sizes that launchers and task switchers ask for.
QIcon ProgramIcon()
{
    return QIcon(new ProgramIconEngine(kProgramIconSizes));
}

} // namespace

ToolkitTexts::ToolkitTexts(const QLocale& language)
{
    // The window's own texts are German whatever the language; only the toolkit's follow it, and
    // only into German, so that a menu never speaks a third language inside the German window.
    if (language.language() != QLocale::German)
        return;
    if (m_translator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

ToolkitTexts::~ToolkitTexts()
{
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::removeTranslator(&m_translator);
}

QLocale UserLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? QLocale::system() : QLocale(languages.front());
}

Application::Application(const QString& programPath)
    : m_title(ApplicationTitleFromPath(programPath))
    , m_icon(ProgramIcon())
{
    qApp->installEventFilter(this);
}

Application::~Application()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void Application::showMainWindow(QWidget& window)
{
    window.show();
    // Only now that the window exists. As an X11 window is created it hands the window system the
    // application's icon, since its own is given to it only right after, and then its own, each
    // time at every size: set before, the application's icon would have the sizes cross twice. Set
    // after, it reaches no window that has an icon of its own, and the sizes cross once.
    QApplication::setWindowIcon(m_icon);
}

void Application::showError(const Exception& e)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // A failure can come while the window system is still giving the window its focus back
    // after an earlier box; the window is then the one that was active last. The toolkit names
    // no active window then, on Qt 6.4 as on 6.8 (ui_form_test
    // errorWhileNoWindowIsActiveBelongsToTheWindow).
    QPointer<QWidget> active = QApplication::activeWindow();
    if (!active)
        active = m_lastActiveWindow;
    QPointer<QWidget> focus = active ? active->focusWidget() : nullptr;

    QMessageBox box(
        QMessageBox::Critical, m_title, ErrorBoxText(e.Message()), QMessageBox::Ok, active.data());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();

    // The toolkit leaves the activation and the field's focus behind when the box closes, on Qt
    // 6.4 as on 6.8: the window asks for them back (ui_form_test errorBox).
    if (active) {
        active->activateWindow();
        if (focus && focus->window() == active)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void Application::terminate()
{
    QCoreApplication::exit(0);
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    // The toolkit announces a change of the system's regional settings to the application object;
    // each window hears of it again, so only the application's own notice counts. The separator is
    // read afresh whatever changed; texts already shown stay as they are.
    if (event->type() == QEvent::LocaleChange && watched == qApp) {
        ReadLocaleDecimalSeparator();
    } else if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        // Every widget of a window hears of its activation; only the window itself counts, and
        // never an error box, nor a field's menu, which is gone once it has closed.
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->windowType() != Qt::Popup
            && qobject_cast<QMessageBox*>(widget) == nullptr)
            m_lastActiveWindow = widget;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavrelo
