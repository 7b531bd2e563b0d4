#pragma once
// What assistive technology (screen readers, through the desktop's accessibility bus) sees of the
// window: the edit fields with text queries that always answer and one style run over their whole
// text, a read-only field that refuses changes from there too, the sketch as a described picture,
// and the window as a window with its caption.
#include <QAccessibleWidget>
#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class QLabel;

namespace tavrelo {

class Edit;

// Makes the toolkit use the interfaces below. Call once after the QApplication exists and before
// the first window is created; calling it again changes nothing.
void InstallAccessibleInterfaces();

// Brings the descriptions of a window's controls up to date. A window that writes them only while
// assistive technology listens owns one, made for it: the interfaces below have it bring them up
// to date before they answer with a description while nothing listens, so a tool that asks
// without announcing itself hears the present results all the same.
class DescriptionKeeper : public QObject {
    Q_OBJECT

public:
    // Keeps the descriptions of window's controls from now on, until it goes.
    explicit DescriptionKeeper(const QWidget& window);
    ~DescriptionKeeper() override;
    DescriptionKeeper(const DescriptionKeeper&) = delete;
    DescriptionKeeper& operator=(const DescriptionKeeper&) = delete;

    virtual void bringUpToDate() = 0;
    // The present description of one of the window's input fields, as a reader asking for it
    // gets it, whether or not its change has been reported yet.
    virtual QString describe(const QWidget& control) = 0;

    // The keeper of the window's descriptions; none for a window that writes them at once.
    static DescriptionKeeper* Of(const QWidget* window);

private:
    const QWidget* m_window;
};

// Tells a screen reader a text at once, wherever the focus is, without moving it.
//
// From Qt 6.8 on that is the toolkit's own announcement (QAccessibleAnnouncementEvent), made for
// the window. Before 6.8 the toolkit has none, and this stands in for it: a hidden status bar
// holding a hidden notification with the text, which is reported as becoming showing. A reader
// speaks a notification that shows, and inside a status bar it reads the text alone, without the
// word for the role, and puts it on the braille line too. Nothing of it is drawn or takes the
// focus, so the window looks and tabs as before, and a reader's review of the screen passes it by.
// The stand-in goes once no Qt before 6.8 is built with (Debian 12 has 6.4).
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
using AnnouncementBase = QWidget;
#else
using AnnouncementBase = QObject;
#endif

class Announcement : public AnnouncementBase {
    Q_OBJECT

public:
    explicit Announcement(QWidget* window);

    // Does nothing while no assistive technology listens.
    void announce(const QString& text);
    // The text told last; empty before the first.
    QString text() const;

private:
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QWidget* m_notification;
    QLabel* m_text;
#else
    QWidget* m_window;
    QString m_text;
#endif
};

// The sketch's accessible name, and the description of a sketch drawn for a miter angle given as
// the window writes miter angles.
QString SketchAccessibleName();
QString SketchDescription(const QString& miterAngleText);

class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(Edit* edit);

    Edit* edit() const;

    // QAccessibleInterface
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
        int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
        int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
        int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface: a read-only field refuses all three, as it refuses typing.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    // Offsets as assistive tools send them: -1 stands for the text's length, -2 for the caret.
    int resolveOffset(int offset) const;
    // Replaces [start, end) (kept within the text) unless the field is read-only.
    void changeText(int startOffset, int endOffset, const QString& text);
};

} // namespace tavrelo
