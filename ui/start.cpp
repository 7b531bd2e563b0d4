#include "ui/start.h"

#include "calc/locale_separator.h"
#include "ui/Unit1.h"
#include "ui/platform/accessible.h"
#include "ui/platform/application.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace tavrelo {

namespace {

// Without a window system the toolkit would end the program with an abort; say it plainly and
// end with an error instead. The one rule for whether there is a display (tools/run.sh leaves it
// to the program): DISPLAY or WAYLAND_DISPLAY names one, or QT_QPA_PLATFORM chooses the toolkit's
// way to one, as the tests' offscreen screen.
bool WindowSystemNamed()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

QtMessageHandler g_toolkitHandler = nullptr;

void ReportUnreachableDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (g_toolkitHandler)
            g_toolkitHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    std::fprintf(stderr,
        "%s\ntavrelo: the window system cannot be reached, so Tavrelo's window cannot open.\n",
        qPrintable(message));
    std::_Exit(1);
}

} // namespace

int RunTavrelo(int& argc, char** argv, const std::function<void(TForm1&)>& shown,
    const std::function<void(TForm1&)>& ended)
{
    ReadLocaleDecimalSeparator();
    if (!WindowSystemNamed()) {
        std::fputs("tavrelo: no display: Tavrelo is a desktop program and needs an X11 or Wayland "
                   "session (neither DISPLAY nor WAYLAND_DISPLAY is set).\n",
            stderr);
        return 1;
    }

    g_toolkitHandler = qInstallMessageHandler(ReportUnreachableDisplay);
    QApplication toolkit(argc, argv);
    qInstallMessageHandler(g_toolkitHandler);
    InstallAccessibleInterfaces();

    // A Wayland desktop takes no icon from the window itself: it shows the icon and name of the
    // menu entry whose name the window carries, whatever the program file is called.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.tavrelo.Tavrelo"));
    Application application(QCoreApplication::applicationFilePath());
    TForm1 form(application);
    application.showMainWindow(form);
    if (shown)
        shown(form);
    QApplication::exec();
    if (ended)
        ended(form);
    return 0;
}

} // namespace tavrelo
