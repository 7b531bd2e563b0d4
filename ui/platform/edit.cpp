#include "ui/platform/edit.h"

#include "ui/platform/text_units.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>

#include <algorithm>

namespace tavrelo {

Edit::Edit(QWidget* parent)
    : QLineEdit(parent)
{
    // The toolkit tells a change by the user from the program's own writing (setText, clear).
    connect(this, &QLineEdit::textEdited, this, &Edit::textChangedByUser);
}

bool Edit::event(QEvent* event)
{
    // QLineEdit::event answers the window's activation with a zero timer that clears the selection
    // of a line edit without focus: a moment after the error box closes, or the user comes back
    // from another program, such a field would lose its selection. That selection is set by a
    // reaction (the count's "4", the width's "0") and stays here, as it stays through everything
    // else that leaves the field alone. Qt 6.4 and 6.8 alike; the window test
    // rolloverResetKeepsItsSelectionUnderTheErrorBox fails on both without this.
    if (event->type() == QEvent::WindowActivate && !hasFocus())
        return QWidget::event(event);
    const bool handled = QLineEdit::event(event);
    if (event->type() == QEvent::KeyPress)
        emit keyPressDone();
    return handled;
}

void Edit::changeTextAsUser(const QString& text)
{
    setText(text); // the caret ends behind the text
    emit textChangedByUser();
}

void Edit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

std::string Edit::fieldText() const
{
    return text().toStdString();
}

void Edit::setFieldText(std::string_view utf8)
{
    if (fieldText() == utf8)
        return;
    // A field scrolled further into a long text than a long new text is wide would show that new
    // text's end at its next paint and its start only at the one after: the line edit's paint,
    // finding the text scrolled past its end, first aligns the text's end to the right, caret at 0
    // or not (Qt 6.4). Painted empty once, it starts from its left end (ui_platform_test
    // setFieldTextScrollsToTheStart).
    setCursorPosition(0);
    if (isVisible() && cursorRect().center().x() < 0) {
        clear();
        repaint();
    }
    setText(QString::fromUtf8(utf8));
    // setText leaves the caret at the end; moving it to 0 also deselects and scrolls to the start.
    setCursorPosition(0);
}

int Edit::fieldCaret() const
{
    return CharacterIndex(text(), hasSelectedText() ? selectionStart() : cursorPosition());
}

void Edit::setFieldCaret(int index)
{
    deselect();
    setCursorPosition(Utf16Position(text(), index));
}

void Edit::selectFieldChars(int count)
{
    const QString whole = text();
    const int start = fieldCaret();
    const int end = start + std::clamp(count, 0, CharacterIndex(whole, int(whole.size())) - start);
    const int from = Utf16Position(whole, start);
    // setSelection leaves the caret at its far end and keeps it in view.
    setSelection(from, Utf16Position(whole, end) - from);
}

int Edit::CharacterIndex(const QString& text, int utf16Position)
{
    const qsizetype end = std::clamp<qsizetype>(utf16Position, 0, text.size());
    int characters = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (!SecondHalfOfPairAt(text, i))
            ++characters;
    }
    return characters;
}

int Edit::Utf16Position(const QString& text, int characterIndex)
{
    qsizetype i = 0;
    for (int characters = 0; i < text.size() && characters < characterIndex; ++characters) {
        ++i;
        if (SecondHalfOfPairAt(text, i))
            ++i;
    }
    return static_cast<int>(i);
}

void Edit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default:
        break;
    }
}

} // namespace tavrelo
