// The edit fields' interface (EditAccessible) stands in for the one Qt gives every line edit, in
// 6.4 as in 6.8, whose faults a screen reader meets on these fields. Each fails a test, on Qt 6.4
// and 6.8 alike, when the fields are given Qt's own interface back (CreateInterface below without
// its Edit case):
// - the freeze: a word or sentence query at the end of the text, or on a text without a word in it
//   ("-"), never returns (Qt's textAtOffset loops in its boundary finder), and the program stops
//   answering: ui_accessibility_test textQueriesOnAField ("word at the end", "sentence at the
//   end") hangs, a11y.screen_reader gets no answer to getTextAtOffset(1, word start) on "4";
// - a query that finds no unit (at the end of the text, before its first unit, after its last)
//   answers the span -1..-1 or -1..0 instead of the empty span at the offset: a11y.screen_reader;
// - a style run covers only the offset asked about, not the text: ui_accessibility_test
//   oneStyleRunOverTheWholeText, a11y.screen_reader (getAttributeRun, getAttributes);
// - the read-only result field is announced as editable and takes writes from the bus (a reader's
//   "set text" empties it): ui_accessibility_test resultFieldRefusesEveryChange,
//   a11y.screen_reader;
// - a text inserted beyond the end is padded up to it with blanks: ui_accessibility_test
//   inputFieldTakesAChange.
// With a Qt that passes these, EditAccessible can go. What it carries besides stays in some form:
// a description that is always the window's present one, whether or not it has been written or
// its change reported (ui_accessibility_test resultsDescribedAfterSixCorners, a11y.orca). The sketch's and
// the window's interfaces here are no workarounds.
#include "ui/platform/accessible.h"

#include "ui/platform/edit.h"
#include "ui/platform/image.h"
#include "ui/platform/text_units.h"
#include "ui/sketch_text.h"

#include <QAccessible>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>

#include <algorithm>
#include <string_view>

namespace tavrelo {

namespace {

using TextUnitFunction = TextSpan (*)(std::u16string_view, int, QAccessible::TextBoundaryType);

std::u16string_view View(const QString& text)
{
    return { reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()) };
}

// While nothing listens the window may not have written its descriptions; before one is read,
// its keeper brings them up to date.
void DescriptionsUpToDate(const QWidget* widget)
{
    if (QAccessible::isActive())
        return;
    if (DescriptionKeeper* keeper = DescriptionKeeper::Of(widget->window()))
        keeper->bringUpToDate();
}

// Each window's keeper, as it was handed over; one thread asks.
QHash<const QWidget*, DescriptionKeeper*>& Keepers()
{
    static QHash<const QWidget*, DescriptionKeeper*> keepers;
    return keepers;
}

// The sketch: a picture with a German name and a description of what it shows.
class SketchAccessible : public QAccessibleWidget {
public:
    explicit SketchAccessible(QWidget* image)
        : QAccessibleWidget(image, QAccessible::Graphic)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return SketchAccessibleName();
        if (t == QAccessible::Description)
            DescriptionsUpToDate(widget());
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* CreateInterface(const QString& className, QObject* object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String(Edit::staticMetaObject.className()))
        return new EditAccessible(static_cast<Edit*>(widget));
    if (className == QLatin1String(Image::staticMetaObject.className()))
        return new SketchAccessible(widget);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (className == QLatin1String(Announcement::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    // The plain widget inside an announcement is its notification.
    if (className == QLatin1String("QWidget") && qobject_cast<Announcement*>(widget->parentWidget()))
        return new QAccessibleWidget(widget, QAccessible::Notification);
#endif
    // A top-level window made straight from a plain widget (the main window) is a frame with its
    // caption, not an anonymous filler; dialogs and message boxes keep the toolkit's own roles.
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    QAccessible::installFactory(CreateInterface);
}

DescriptionKeeper::DescriptionKeeper(const QWidget& window)
    : m_window(&window)
{
    Keepers().insert(m_window, this);
}

DescriptionKeeper::~DescriptionKeeper()
{
    Keepers().remove(m_window);
}

DescriptionKeeper* DescriptionKeeper::Of(const QWidget* window)
{
    return Keepers().value(window, nullptr);
}

QString SketchAccessibleName()
{
    return QString::fromUtf8(
        kSketchAccessibleName.data(), static_cast<qsizetype>(kSketchAccessibleName.size()));
}

QString SketchDescription(const QString& miterAngleText)
{
    return QString::fromStdString(SketchDescriptionText(miterAngleText.toStdString()));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

// The stand-in for the toolkit's announcement, which Qt before 6.8 lacks (accessible.h).
Announcement::Announcement(QWidget* window)
    : QWidget(window)
    , m_notification(new QWidget(this))
    , m_text(new QLabel(m_notification))
{
    setObjectName(QStringLiteral("Announcement"));
    // The text alone, neither a label for a field nor marked up.
    m_text->setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcement::announce(const QString& text)
{
    if (!QAccessible::isActive())
        return;
    m_text->setText(text);
    QAccessibleEvent shown(m_notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QString Announcement::text() const
{
    return m_text->text();
}

#else

Announcement::Announcement(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("Announcement"));
}

void Announcement::announce(const QString& text)
{
    if (!QAccessible::isActive())
        return;
    m_text = text;
    // Polite: said once the reader has finished what it is saying, the echo of the last key.
    QAccessibleAnnouncementEvent announcement(m_window, text);
    QAccessible::updateAccessibility(&announcement);
}

QString Announcement::text() const
{
    return m_text;
}

#endif

EditAccessible::EditAccessible(Edit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
}

Edit* EditAccessible::edit() const
{
    return static_cast<Edit*>(widget());
}

QString EditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return edit()->text();
    if (t == QAccessible::Description) {
        if (DescriptionKeeper* keeper = DescriptionKeeper::Of(edit()->window()))
            return keeper->describe(*edit());
    }
    return QAccessibleWidget::text(t);
}

void EditAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    changeText(0, characterCount(), text);
}

QAccessible::State EditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (edit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    return state;
}

void* EditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void EditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int EditAccessible::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void EditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void EditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        edit()->deselect();
}

void EditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int length = characterCount();
    const int start = std::clamp(startOffset, 0, length);
    const int end = std::clamp(endOffset, 0, length);
    edit()->setSelection(start, end - start);
}

int EditAccessible::cursorPosition() const
{
    return edit()->cursorPosition();
}

void EditAccessible::setCursorPosition(int position)
{
    edit()->setCursorPosition(std::clamp(resolveOffset(position), 0, characterCount()));
}

QString EditAccessible::text(int startOffset, int endOffset) const
{
    const int length = characterCount();
    const int start = std::clamp(startOffset, 0, length);
    const int end = std::clamp(endOffset == -1 ? length : endOffset, 0, length);
    if (start >= end)
        return {};
    return edit()->text().mid(start, end - start);
}

namespace {

QString Answer(const QString& text, TextSpan span, int* startOffset, int* endOffset)
{
    *startOffset = span.start;
    *endOffset = span.end;
    if (span.start < 0 || span.end <= span.start)
        return {};
    return text.mid(span.start, span.end - span.start);
}

} // namespace

QString EditAccessible::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset, int* endOffset) const
{
    const QString whole = edit()->text();
    return Answer(
        whole, TextUnitBefore(View(whole), resolveOffset(offset), boundaryType), startOffset, endOffset);
}

QString EditAccessible::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset, int* endOffset) const
{
    const QString whole = edit()->text();
    return Answer(
        whole, TextUnitAfter(View(whole), resolveOffset(offset), boundaryType), startOffset, endOffset);
}

QString EditAccessible::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset, int* endOffset) const
{
    const QString whole = edit()->text();
    return Answer(
        whole, TextUnitAt(View(whole), resolveOffset(offset), boundaryType), startOffset, endOffset);
}

int EditAccessible::characterCount() const
{
    return static_cast<int>(edit()->text().size());
}

QRect EditAccessible::characterRect(int offset) const
{
    const QString whole = edit()->text();
    if (offset < 0 || offset >= whole.size())
        return {};
    // Measured from the caret, whose place the field knows, by the advance of the text between.
    const QFontMetrics metrics(edit()->font());
    const int caret = edit()->cursorPosition();
    const QRect caretBox = edit()->caretRect();
    const int x = caretBox.center().x() + metrics.horizontalAdvance(whole.left(offset))
        - metrics.horizontalAdvance(whole.left(caret));
    const QRect box(x, caretBox.top(), metrics.horizontalAdvance(whole.mid(offset, 1)), caretBox.height());
    return box.translated(edit()->mapToGlobal(QPoint(0, 0)));
}

int EditAccessible::offsetAtPoint(const QPoint& point) const
{
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void EditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const int length = characterCount();
    edit()->setCursorPosition(std::clamp(endIndex, 0, length));
    edit()->setCursorPosition(std::clamp(startIndex, 0, length));
}

QString EditAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    const int length = characterCount();
    const int resolved = resolveOffset(offset);
    if (resolved < 0 || resolved > length) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The field draws its whole text in one font: one run from start to end.
    *startOffset = 0;
    *endOffset = length;
    const QFontInfo font(edit()->font());
    const double points = font.pointSizeF();
    QString style = QStringLiteral("font-family:%1;").arg(font.family());
    if (points > 0)
        style += QStringLiteral("font-size:%1pt;").arg(points);
    style += font.italic() ? QStringLiteral("font-style:italic;") : QStringLiteral("font-style:normal;");
    return style;
}

void EditAccessible::deleteText(int startOffset, int endOffset)
{
    changeText(startOffset, endOffset, QString());
}

void EditAccessible::insertText(int offset, const QString& text)
{
    changeText(offset, offset, text);
}

void EditAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    changeText(startOffset, endOffset, text);
}

int EditAccessible::resolveOffset(int offset) const
{
    if (offset == -1)
        return characterCount();
    if (offset == -2)
        return cursorPosition();
    return offset;
}

void EditAccessible::changeText(int startOffset, int endOffset, const QString& text)
{
    if (edit()->isReadOnly())
        return;
    const int length = characterCount();
    const int start = std::clamp(startOffset, 0, length);
    const int end = std::clamp(endOffset, start, length);
    // As the user's change: the field reacts once, as to a paste.
    edit()->changeTextAsUser(edit()->text().replace(start, end - start, text));
}

} // namespace tavrelo
