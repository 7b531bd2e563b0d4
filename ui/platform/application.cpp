#include "ui/platform/application.h"

#include "calc/errors.h"
#include "calc/locale_separator.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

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

// The program's own 32 x 32 picture, and the same picture at the sizes that launchers and task
// switchers ask for.
QIcon ProgramIcon()
{
    QIcon icon(QStringLiteral(":/MAINICON"));
    for (const int size : { 16, 24, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

Application::Application(const QString& programPath)
    : m_title(ApplicationTitleFromPath(programPath))
    , m_icon(ProgramIcon())
{
    QApplication::setWindowIcon(m_icon);
    qApp->installEventFilter(this);
}

Application::~Application()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void Application::showError(const Exception& e)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // A failure can come while the window system is still giving the window its focus back
    // after an earlier box; the window is then the one that was active last.
    QPointer<QWidget> active = QApplication::activeWindow();
    if (!active)
        active = m_lastActiveWindow;
    QPointer<QWidget> focus = active ? active->focusWidget() : nullptr;

    QMessageBox box(
        QMessageBox::Critical, m_title, ErrorBoxText(e.Message()), QMessageBox::Ok, active.data());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();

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
        // never an error box.
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && qobject_cast<QMessageBox*>(widget) == nullptr)
            m_lastActiveWindow = widget;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavrelo
