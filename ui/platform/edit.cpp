#include "ui/platform/edit.h"

#include <QFocusEvent>

#include <algorithm>

namespace tavrelo {

Edit::Edit(QWidget* parent)
    : QLineEdit(parent)
{
}

std::string Edit::fieldText() const
{
    return text().toStdString();
}

void Edit::setFieldText(std::string_view utf8)
{
    if (fieldText() == utf8)
        return;
    // A field scrolled far into a long text keeps part of that scroll for one more paint when the
    // new text is long as well; painted empty once, it starts from its left end.
    setCursorPosition(0);
    if (isVisible() && cursorRect().center().x() < 0) {
        clear();
        repaint();
    }
    setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    // setText leaves the caret at the end; moving it to 0 also deselects and scrolls to the start.
    setCursorPosition(0);
}

int Edit::fieldCaret() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void Edit::setFieldCaret(int index)
{
    const int length = static_cast<int>(text().size());
    deselect();
    setCursorPosition(std::clamp(index, 0, length));
}

void Edit::selectFieldChars(int count)
{
    const int length = static_cast<int>(text().size());
    const int start = fieldCaret();
    const int end = std::clamp(start + count, 0, length);
    // setSelection leaves the caret at its far end and keeps it in view.
    setSelection(start, end - start);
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
