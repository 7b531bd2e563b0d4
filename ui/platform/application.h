#pragma once
// The application object: the program's title and icon, the error box for a failure that leaves
// an event, and the user's decimal separator kept current while the program runs.
#include "calc/errors.h"

#include <QIcon>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <QWidget>

#include <string>
#include <utility>

namespace tavrelo {

// The title taken from the program file's path: the name after the last '/', cut before its first
// '.', the first letter upper case and every later one lower case ("/usr/bin/tavrelo" ->
// "Tavrelo", "MITER.EXE" -> "Miter").
QString ApplicationTitleFromPath(const QString& programPath);

// The error box's text: the whole message, a zero byte included, with a "." appended when its
// last byte sorts after the full stop (letters, digits, anything beyond ASCII); a message ending
// in ".", " ", ",", "'", ")" and the like, or an empty one, stays as it is.
QString ErrorBoxText(const std::string& utf8Message);

// The toolkit's own texts (a field's context menu, the standard buttons) in German while it lives,
// when the language given is German and the toolkit's German translation is installed where the
// toolkit keeps its translations. Under any other language they stay as the toolkit has them.
class ToolkitTexts {
public:
    explicit ToolkitTexts(const QLocale& language);
    ~ToolkitTexts();
    ToolkitTexts(const ToolkitTexts&) = delete;
    ToolkitTexts& operator=(const ToolkitTexts&) = delete;

    bool german() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

// The language the user reads: the first of the desktop's languages for its texts.
QLocale UserLanguage();

class Application : public QObject {
public:
    // Needs the QApplication to exist. Watches the toolkit's announcements of changed system
    // settings.
    explicit Application(const QString& programPath);
    ~Application() override;

    const QString& title() const { return m_title; }
    const QIcon& icon() const { return m_icon; }

    // Shows the program's window, which carries the icon itself, and then gives the icon to the
    // windows that have none of their own, the error box among them.
    void showMainWindow(QWidget& window);

    // Runs one event's work. A failure of ours that leaves it is shown in the error box, and the
    // event ends normally: nothing of ours ever throws through the toolkit. False when the box was
    // shown; it has closed again by then.
    template <typename Work> bool runGuarded(Work&& work)
    {
        try {
            std::forward<Work>(work)();
            return true;
        } catch (const Exception& e) {
            showError(e);
            return false;
        }
    }

    // The error box: application title, the message, the stop icon and one OK button, modal for
    // the whole application. When it closes, the window that was active is active again with the
    // focus where it was.
    void showError(const Exception& e);

    // Asks the program to end: the message loop stops once the present event is done, and the
    // program exits with code 0.
    virtual void terminate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_title;
    QIcon m_icon;
    ToolkitTexts m_toolkitTexts { UserLanguage() };
    // The window that was active last: the error box's owner when a failure comes while no
    // window is active.
    QPointer<QWidget> m_lastActiveWindow;
};

} // namespace tavrelo
