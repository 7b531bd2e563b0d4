// The thin layer over Qt: the edit field's five operations, entering a field, the application's
// title, the error box's text, and the decimal separator read again on a change of settings.
#include "calc/locale_separator.h"
#include "form_fixture.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <string>

using namespace tavrelo;

// Drives real Qt widgets and two free text functions through tables of cases and compares the
// outcome exactly. Qt Test calls the private slots one by one; where a slot has a twin ending in
// _data, that twin fills the table first and the slot then runs once per row, pulling its columns
// by name. The slots build their own widgets, so the state that outlives a slot is the
// process-wide decimal separator and the LC_ALL variable, which the last slot changes and puts
// back. A QApplication must exist before any of it runs.
class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void setFieldText_data();
    void setFieldText();
    void caretOperations_data();
    void caretOperations();
    void selectFieldCharsScrollsTheCaretIntoView();
    void setFieldTextScrollsToTheStart_data();
    void setFieldTextScrollsToTheStart();
    void textsCrossAsUtf8();
    void enteringAFieldSelectsItsTextExceptByMouse_data();
    void enteringAFieldSelectsItsTextExceptByMouse();

    void titleFromTheProgramFile_data();
    void titleFromTheProgramFile();
    void errorBoxText_data();
    void errorBoxText();
    void separatorIsReadAgainWhenTheSettingsChange();
};

namespace {

struct EditState {
    QString text;
    int selectionStart; // -1: nothing selected
    int selectionLength;
    int cursor;
};

// Snapshot by value, so that a state taken before an operation can be compared with one taken
// after it.
EditState StateOf(const QLineEdit& edit)
{
    // The cast is there because the size type of a QString differs between Qt versions and braces
    // refuse a narrowing conversion.
    return { edit.text(), edit.selectionStart(), int(edit.selectedText().size()), edit.cursorPosition() };
}

// A field holding `text` with the characters [start, start + length) selected and the caret at
// `cursor` (the selection's far end when something is selected).
void Prepare(Edit& edit, const QString& text, int start, int length, int cursor)
{
    // QLineEdit::setText drops any selection and leaves the caret at the end, so the selection or
    // caret has to be placed after it.
    edit.setText(text);
    // A negative length makes QLineEdit select backwards and leave the caret at the low end. With
    // start 1, length 3 and cursor 1, setSelection(4, -3) selects characters 1 to 3 and the caret
    // stands at 1; with cursor 4, setSelection(1, 3) selects the same characters with the caret at
    // 4.
    if (length != 0) {
        // The caret stands where the selection was dragged to.
        if (cursor == start)
            edit.setSelection(start + length, -length);
        else
            edit.setSelection(start, length);
    } else {
        edit.setCursorPosition(cursor);
    }
}

} // namespace

void PlatformTest::setFieldText_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QByteArray>("newText");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedSelStart");
    QTest::addColumn<int>("expectedCursor");
    QTest::newRow("an equal text leaves the selection")
        << "45.00" << 1 << 3 << 4 << QByteArray("45.00") << "45.00" << 1 << 4;
    QTest::newRow("an equal text leaves the caret")
        << "45.00" << 0 << 0 << 3 << QByteArray("45.00") << "45.00" << -1 << 3;
    // One differing character, the separator, is enough to count as a change: the caret goes from
    // 3 to 0.
    QTest::newRow("a changed text puts the caret at 0")
        << "45,00" << 0 << 0 << 3 << QByteArray("45.00") << "45.00" << -1 << 0;
    QTest::newRow("a changed text drops the selection")
        << "4" << 0 << 1 << 1 << QByteArray("-") << "-" << -1 << 0;
    QTest::newRow("the empty text") << "40,0" << 0 << 0 << 4 << QByteArray("") << "" << -1 << 0;
    // The comparison is exact; trimming either side would make this row look equal and leave the
    // caret at 2.
    QTest::newRow("differs only in a trailing blank")
        << "60.00" << 0 << 0 << 2 << QByteArray("60.00 ") << "60.00 " << -1 << 0;
}

void PlatformTest::setFieldText()
{
    QFETCH(QString, before);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, cursor);
    QFETCH(QByteArray, newText);
    QFETCH(QString, expectedText);
    QFETCH(int, expectedSelStart);
    QFETCH(int, expectedCursor);
    Edit edit;
    Prepare(edit, before, selStart, selLength, cursor);
    // Taken before the write, because an equal text must keep the selection's length as it was.
    const EditState old = StateOf(edit);
    edit.setFieldText(newText.toStdString());
    const EditState now = StateOf(edit);
    QCOMPARE(now.text, expectedText);
    QCOMPARE(now.selectionStart, expectedSelStart);
    QCOMPARE(now.cursor, expectedCursor);
    // Rows whose text does not change are recognised by the table itself: before and expectedText
    // agree. In the others no selection may survive.
    if (before == expectedText)
        QCOMPARE(now.selectionLength, old.selectionLength);
    else
        QCOMPARE(now.selectionLength, 0);
    // Reading back must give the very bytes written, whichever of the two ways the write went.
    QCOMPARE(edit.fieldText(), newText.toStdString());
}

// A row describes a chain: read the caret, move it, then select from where it now stands. The
// expected values of a step therefore depend on the step before.
void PlatformTest::caretOperations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("expectedCaret"); // fieldCaret before anything changes
    QTest::addColumn<int>("setCaretTo");
    QTest::addColumn<int>("expectedCursorAfterSet");
    QTest::addColumn<int>("selectCount");
    QTest::addColumn<int>("expectedSelStart");
    QTest::addColumn<int>("expectedSelLength");
    QTest::addColumn<int>("expectedCursorAfterSelect");
    // The caret is the lower end of a selection, whichever end the caret stands at.
    QTest::newRow("caret alone") << "45.00" << 0 << 0 << 3 << 3 << 2 << 2 << 2 << 2 << 2 << 4;
    // Characters 1 to 3 are selected, so the caret reads 1 although the cursor is at 4. Setting it
    // to 1 drops the selection, and selecting one character then gives start 1, length 1, cursor
    // 2.
    QTest::newRow("selection with caret at its end")
        << "45.00" << 1 << 3 << 4 << 1 << 1 << 1 << 1 << 1 << 1 << 2;
    QTest::newRow("selection with caret at its start")
        << "45.00" << 1 << 3 << 1 << 1 << 4 << 4 << 1 << 4 << 1 << 5;
    QTest::newRow("whole text selected") << "4" << 0 << 1 << 1 << 0 << 0 << 0 << 1 << 0 << 1 << 1;
    // Position 9 is cut to 2, the length of the text. Selecting five characters from there finds
    // none left, so the selection start is -1 and the cursor stays at 2.
    QTest::newRow("caret beyond the text stays at its end")
        << "12" << 0 << 0 << 1 << 1 << 9 << 2 << 5 << -1 << 0 << 2;
    QTest::newRow("select nothing") << "7" << 0 << 0 << 0 << 0 << 0 << 0 << 0 << -1 << 0 << 0;
}

void PlatformTest::caretOperations()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, cursor);
    QFETCH(int, expectedCaret);
    QFETCH(int, setCaretTo);
    QFETCH(int, expectedCursorAfterSet);
    QFETCH(int, selectCount);
    QFETCH(int, expectedSelStart);
    QFETCH(int, expectedSelLength);
    QFETCH(int, expectedCursorAfterSelect);
    Edit edit;
    Prepare(edit, text, selStart, selLength, cursor);
    QCOMPARE(edit.fieldCaret(), expectedCaret);

    edit.setFieldCaret(setCaretTo);
    QCOMPARE(edit.cursorPosition(), expectedCursorAfterSet);
    // Moving the caret must also clear the selection that Prepare made, even when the caret is set
    // to the position it already reported.
    QVERIFY(!edit.hasSelectedText());
    QCOMPARE(edit.text(), text);

    // The selection starts at the caret set just above and runs forward, which leaves the cursor
    // at its far end.
    edit.selectFieldChars(selectCount);
    QCOMPARE(edit.selectionStart(), expectedSelStart);
    QCOMPARE(int(edit.selectedText().size()), expectedSelLength);
    QCOMPARE(edit.cursorPosition(), expectedCursorAfterSelect);
}

namespace {

// A field too narrow for its text, shown, so that scrolling shows in what is painted. It takes no
// focus, so that no blinking caret or focus frame comes into a picture of it.
struct NarrowField {
    QWidget window;
    // The window is the parent and deletes this field. It must stay declared before the pointer,
    // since members are initialised in that order and the field needs a constructed parent.
    Edit* edit = new Edit(&window);
    NarrowField()
    {
        edit->setFocusPolicy(Qt::NoFocus);
        // At 60 by 28 pixels the field ends above y = 40, where paintedFresh puts its comparison
        // field within the same window.
        edit->setGeometry(0, 0, 60, 28);
        window.resize(80, 80);
        window.show();
        // A failing QVERIFY would only leave this constructor and let the test run on with an
        // unexposed window, so the program is stopped instead.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
    }
    // Where the caret is drawn: inside the field when it is in view.
    int caretX() const { return edit->caretRect().center().x(); }
    // What the field paints next, through one paint of its own.
    QImage painted() const { return edit->grab().toImage(); }
    // What a field of the same size made afresh paints with text and the caret at 0: its text from
    // the first character on, at the field's left.
    QImage paintedFresh(const QString& text)
    {
        // A local child of the same window: it inherits the same font and palette as the scrolled
        // field, and its destructor takes it out of the window again on return.
        Edit fresh(&window);
        fresh.setFocusPolicy(Qt::NoFocus);
        // The size is copied from the scrolled field because the pictures are compared as whole
        // images, and images of different sizes are never equal.
        fresh.setGeometry(0, 40, edit->width(), edit->height());
        fresh.setText(text);
        fresh.setCursorPosition(0);
        // A child created after its window was shown stays hidden until it is shown itself.
        fresh.show();
        return fresh.grab().toImage();
    }
};

} // namespace

void PlatformTest::selectFieldCharsScrollsTheCaretIntoView()
{
    NarrowField f;
    f.edit->setText(QStringLiteral("1234567890123456789012345678901234567890"));
    f.edit->setFieldCaret(0);
    f.edit->selectFieldChars(40);
    QCOMPARE(f.edit->cursorPosition(), 40);
    // QLineEdit works out its horizontal scroll while painting, so the caret's place in the field
    // is only up to date after a paint. repaint() does that at once, without waiting for the event
    // loop.
    f.edit->repaint();
    QVERIFY2(f.caretX() >= 0 && f.caretX() < f.edit->width(), qPrintable(QString::number(f.caretX())));
}

void PlatformTest::setFieldTextScrollsToTheStart_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const QString digits = QStringLiteral("1234567890").repeated(4);
    const QString letters = QStringLiteral("abcdefghij").repeated(4);
    // The caret left at the end by the toolkit's own writing would keep the field at the end.
    QTest::newRow("a text as long as the one before") << digits << letters;
    // Scrolled further than the whole new text is wide, the field's first paint would show the
    // new text's end, and only the next its start.
    QTest::newRow("a long text narrower than the scroll before") << digits.repeated(3) << letters;
}

void PlatformTest::setFieldTextScrollsToTheStart()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    NarrowField f;
    // Taken while the field under test is still untouched; this picture is the yardstick for the
    // paint after setFieldText.
    const QImage fresh = f.paintedFresh(after);
    f.edit->setText(before);
    f.edit->setCursorPosition(int(before.size()));
    f.edit->repaint(); // scrolled to the end
    // These three checks prove the starting point: the caret is in view at the far end and the
    // picture differs from an unscrolled one. Without them the test could pass on a field that
    // never scrolled.
    QVERIFY(f.caretX() < f.edit->width());
    QVERIFY(f.edit->caretRect().x() > 0);
    QVERIFY(f.painted() != f.paintedFresh(before));
    f.edit->setFieldText(after.toStdString());
    // Its very next paint shows the new text from its start, as a field that was never scrolled.
    QVERIFY(f.painted() == fresh);
    QCOMPARE(f.edit->cursorPosition(), 0);
    f.edit->repaint();
    // The left half is demanded, not just any visible place, because a caret at position 0 in an
    // unscrolled field is drawn near the left edge.
    QVERIFY2(f.caretX() >= 0 && f.caretX() < f.edit->width() / 2, qPrintable(QString::number(f.caretX())));
}

void PlatformTest::textsCrossAsUtf8()
{
    Edit edit;
    edit.setText(QStringLiteral("4\u00e40\u20ac")); // 4ä0€
    // Four characters become seven bytes: one for 4, two for ä, one for 0 and three for €. The
    // literal is split because a hex escape takes in all hex digits that follow, so the 0 would
    // otherwise join \xa4.
    QCOMPARE(edit.fieldText(),
        std::string("4\xc3\xa4"
                    "0\xe2\x82\xac"));
    // Split for the same reason: b and e are hex digits too.
    edit.setFieldText("\xc3\xbc"
                      "ber"); // über
    QCOMPARE(edit.text(), QStringLiteral("\u00fcber"));
    // The same text again changes nothing, so a selection made by the user stays.
    edit.setSelection(1, 2);
    // The new bytes must be compared with the field's text as the same characters; counting ü as
    // two on one side would make them differ and lose the selection.
    edit.setFieldText("\xc3\xbc"
                      "ber");
    QCOMPARE(edit.selectedText(), QStringLiteral("be"));
}

void PlatformTest::enteringAFieldSelectsItsTextExceptByMouse_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("selectsAll");
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
    QTest::newRow("by the program") << int(Qt::OtherFocusReason) << true;
    QTest::newRow("a mouse click") << int(Qt::MouseFocusReason) << false;
    QTest::newRow("the window activated again") << int(Qt::ActiveWindowFocusReason) << false;
}

void PlatformTest::enteringAFieldSelectsItsTextExceptByMouse()
{
    QFETCH(int, reason);
    QFETCH(bool, selectsAll);
    QWidget window;
    // Holds the focus first, so that giving it to the second field is a real change of focus.
    // Setting the focus on a widget that already has it brings no focus event.
    auto* other = new Edit(&window);
    auto* edit = new Edit(&window);
    edit->move(0, 40);
    edit->setText(QStringLiteral("90,0"));
    edit->setSelection(1, 1); // a selection left by the mouse earlier
    window.show();
    window.activateWindow();
    // hasFocus() is true only in the active window, so the checks below depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QVERIFY(other->hasFocus());
    // Set again right before entering, so that the starting selection is known whatever showing
    // and activating the window did to it.
    edit->setSelection(1, 1);
    edit->setFocus(Qt::FocusReason(reason));
    QVERIFY(edit->hasFocus());
    if (selectsAll) {
        QCOMPARE(edit->selectedText(), QStringLiteral("90,0"));
        // The caret reads 0 because it is the lower end of the selection, which now covers the
        // whole text.
        QCOMPARE(edit->fieldCaret(), 0);
    } else {
        // Character 1 of "90,0" is the 0, so the earlier selection is still in place.
        QCOMPARE(edit->selectedText(), QStringLiteral("0"));
    }
}

void PlatformTest::titleFromTheProgramFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed program") << "/usr/bin/tavrelo"
                                       << "Tavrelo";
    QTest::newRow("upper case with extension") << "MITER.EXE"
                                               << "Miter";
    // The directory goes first, leaving TAVRELO.bin.old; the cut at the first dot leaves TAVRELO,
    // and the letters after the first become lower case.
    QTest::newRow("cut before the first dot") << "/opt/t/TAVRELO.bin.old"
                                              << "Tavrelo";
    QTest::newRow("a dot in a directory does not count") << "/home/a.b/ProgRam"
                                                         << "Program";
    QTest::newRow("first letter upper case") << "/x/tAVRELO"
                                             << "Tavrelo";
    QTest::newRow("letters beyond ASCII")
        << QString::fromUtf8("/x/\u00e4RGER.EXE") << QString::fromUtf8("\u00c4rger");
    // Here the first dot is the first character, so nothing remains and the title is empty.
    QTest::newRow("a name that starts with a dot") << "/x/.hidden"
                                                   << "";
    QTest::newRow("the test program itself") << "/build/tests/ui/ui_platform_test"
                                             << "Ui_platform_test";
}

void PlatformTest::titleFromTheProgramFile()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleFromPath(path), title);
}

// The expected results divide at the full stop, 0x2E, by the message's last character: those above
// it get a full stop added, while the full stop itself and those below it do not. The slash and
// the hyphen are its direct neighbours and pin down both sides of that border.
void PlatformTest::errorBoxText_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("a letter gets a full stop")
        << QByteArray("Gleitkommadivision durch Null") << "Gleitkommadivision durch Null.";
    QTest::newRow("an umlaut at the end gets one")
        << QByteArray("Gleitkomma\xc3\xbc") << QString::fromUtf8("Gleitkomma\u00fc.");
    QTest::newRow("a digit gets one") << QByteArray("Wert 5") << "Wert 5.";
    QTest::newRow("a slash (0x2F) gets one") << QByteArray("a/") << "a/.";
    QTest::newRow("a full stop stays alone") << QByteArray("Fertig.") << "Fertig.";
    QTest::newRow("a hyphen (0x2D) gets none") << QByteArray("a-") << "a-";
    QTest::newRow("a comma gets none") << QByteArray("a,") << "a,";
    QTest::newRow("an apostrophe gets none") << QByteArray("'x'") << "'x'";
    QTest::newRow("a closing parenthesis gets none") << QByteArray("(x)") << "(x)";
    QTest::newRow("a blank gets none") << QByteArray("x ") << "x ";
    QTest::newRow("the empty message stays empty") << QByteArray("") << "";
    // The zero byte is appended as a single char, because building a QByteArray from a literal
    // stops at the first zero.
    QTest::newRow("a zero byte inside is kept") << QByteArray("'4") + '\0'
            + QByteArray("0' ist") << QStringLiteral("'4") + QChar(0) + QStringLiteral("0' ist.");
    QTest::newRow("a zero byte at the end gets none")
        << QByteArray("x") + '\0' << QStringLiteral("x") + QChar(0);
}

void PlatformTest::errorBoxText()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    // toStdString() carries the length along, so zero bytes reach the function instead of ending
    // the message.
    QCOMPARE(ErrorBoxText(message.toStdString()), text);
}

void PlatformTest::separatorIsReadAgainWhenTheSettingsChange()
{
    // Kept as a QByteArray since a null one means the variable was not set, which differs from set
    // but empty.
    const QByteArray savedLcAll = qgetenv("LC_ALL");
    Form1Fixture fixture;
    const QStringList textsBefore = FieldTexts(fixture.form());

    // A mark that neither locale used below yields, so a separator that was read again cannot be
    // mistaken for one left alone.
    SetLocaleDecimalSeparator('#');
    qputenv("LC_ALL", "de_DE.UTF-8");
    QEvent toWidget(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&fixture.form(), &toWidget);
    QCOMPARE(LocaleDecimalSeparator(), '#'); // only the application's own notice counts
    QEvent change(QEvent::LocaleChange);
    // sendEvent() delivers before it returns, so the result can be checked on the next line
    // without running the event loop.
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(LocaleDecimalSeparator(), ',');

    // A second locale with another separator shows that the value follows the settings each time
    // and is not read just once.
    qputenv("LC_ALL", "C");
    QEvent again(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &again);
    QCOMPARE(LocaleDecimalSeparator(), '.');
    // Reading the separator again must not rewrite what already stands in the form's fields.
    QCOMPARE(FieldTexts(fixture.form()), textsBefore);

    if (savedLcAll.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", savedLcAll);
    // Back to the value main() starts with, as the separator belongs to the whole process and not
    // to the fixture.
    SetLocaleDecimalSeparator(',');
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A fixed start value keeps the tests independent of the locale of the machine they run on.
    SetLocaleDecimalSeparator(',');
    PlatformTest test;
    // The exit code is qExec's result, zero only when no test failed.
    return QTest::qExec(&test, argc, argv);
}
#include "platform_test.moc"
