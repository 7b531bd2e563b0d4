#pragma once
// A single-line edit field with the five operations through which the calculator reads and
// writes it. Texts cross as UTF-8; indices and counts cross in characters (code points), as the
// calculator counts them (CharacterCount): a character beyond the Basic Multilingual Plane is one
// character here, though the toolkit's own positions count it as two UTF-16 units.
#include <QLineEdit>
#include <QStyleOptionFrame>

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
    // The lower end of the selection; with nothing selected, the caret. In characters.
    int fieldCaret() const;
    // The caret at the character index (kept within the text), nothing selected.
    void setFieldCaret(int index);
    // From the present selection start s, selects count characters: the caret ends at s + count
    // (kept within the text) and is scrolled into view.
    void selectFieldChars(int count);

    // The one conversion between the two counts: the character index of a UTF-16 position in
    // text, and the UTF-16 position of a character index (both kept within the text). A lone
    // surrogate counts as one character, as it does once the text is UTF-8.
    static int CharacterIndex(const QString& text, int utf16Position);
    static int Utf16Position(const QString& text, int characterIndex);

    // Puts in a text as the user's own edit would, for assistive tools that write a field's text
    // (a screen reader's or a voice control's "set the contents"): the caret behind the new text,
    // and the change reported as the user's, made without a key, so that the field's reaction runs
    // once, after the caller's event has returned.
    void changeTextAsUser(const QString& text);

    // The caret's box in the field's own coordinates, for assistive tools that ask where a
    // character is drawn.
    QRect caretRect() const { return cursorRect(); }

    // The style option the field paints its frame with, for asking the style where the field's
    // line of text lies.
    QStyleOptionFrame styleOption() const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        return option;
    }

signals:
    // The user changed the text: by a key, a paste (keys, the middle button, the context menu), a
    // drop, a character an input method or the compose key committed, or an assistive tool;
    // never by the program's own writing. Comes at once, while the toolkit may still be working on
    // the field: a reaction must wait until the event that made the change has returned. A drag
    // started in a field copies its text (the line edit offers its drags as copies), so a drag out
    // of a field changes nothing there.
    void textChangedByUser();
    // A key press sent to this field has been dealt with; the focus may have moved on by now.
    void keyPressDone();

protected:
    bool event(QEvent* event) override;
    // Entering the field by Tab, Shift+Tab, a shortcut or the program selects the whole text;
    // a mouse click and the return to a reactivated window do not.
    void focusInEvent(QFocusEvent* event) override;
    // The toolkit's own menu, opened without waiting for it to close.
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace tavrelo
