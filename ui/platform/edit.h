#pragma once
// A single-line edit field with the five operations through which the calculator reads and
// writes it. Texts cross as UTF-8; indices are the field's own character positions.
#include <QLineEdit>

#include <string>
#include <string_view>

namespace tavrelo {

class Edit : public QLineEdit {
    Q_OBJECT

public:
    explicit Edit(QWidget* parent = nullptr);

    // The whole text; an empty field gives the empty text.
    std::string fieldText() const;
    // Compares with the present text byte for byte. Only a different text is written; it then
    // leaves the caret at 0, nothing selected, the field scrolled to its start. An equal text
    // leaves text, caret and selection alone.
    void setFieldText(std::string_view utf8);
    // The lower end of the selection; with nothing selected, the caret.
    int fieldCaret() const;
    // The caret at index (kept within the text), nothing selected.
    void setFieldCaret(int index);
    // From the present selection start s, selects count characters: the caret ends at s + count
    // (kept within the text) and is scrolled into view.
    void selectFieldChars(int count);

    // The caret's box in the field's own coordinates, for assistive tools that ask where a
    // character is drawn.
    QRect caretRect() const { return cursorRect(); }

protected:
    // Entering the field by Tab, Shift+Tab, a shortcut or the program selects the whole text;
    // a mouse click and the return to a reactivated window do not.
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace tavrelo
