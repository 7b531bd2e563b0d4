// What assistive technology sees of the window: the unit arithmetic behind every text query, the
// edit fields' text interface (offsets, style runs, the read-only field's refusals), the sketch,
// the window, and the results each input field describes after a change.
#include "form_fixture.h"
#include "ui/platform/accessible.h"
#include "ui/platform/text_units.h"

#include <QAccessible>
#include <QTest>

#include <string>

using namespace tavrelo;

// Checks the text-unit functions on plain strings first, then the accessible interface of a lone
// Edit, then the descriptions of a whole form built by Form1Fixture. The slots with a _data
// partner take their rows from it by column name, which is why the enums and TextSpan are
// registered as metatypes. Expected numbers use the decimal comma that init() sets before a test
// runs. QAccessible's active flag is shared by the whole process, so the test that turns it on
// expects it off at its start and turns it off at its end.
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)
Q_DECLARE_METATYPE(TextSpan)

namespace {

// Borrows the QString's UTF-16 buffer without copying, so the string must outlive the view and
// stay unchanged meanwhile. The length counts code units, not characters: a character outside the
// basic plane counts as two, and the offsets in the tables follow that.
std::u16string_view View(const QString& text)
{
    return { reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()) };
}

// Turns three spans into one line, so a single comparison shows them together when a row fails.
// For the char at offset 3 of "763,2" it gives "at 3..4, before 2..3, after 4..5".
QString Spans(TextSpan at, TextSpan before, TextSpan after)
{
    return QStringLiteral("at %1..%2, before %3..%4, after %5..%6")
        .arg(at.start)
        .arg(at.end)
        .arg(before.start)
        .arg(before.end)
        .arg(after.start)
        .arg(after.end);
}

// The units the sweep over offsets runs through; a unit missing here would be tested by its table
// rows alone.
constexpr QAccessible::TextBoundaryType kAllBoundaries[]
    = { QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary };

// Qt keeps the interface in its own cache and owns it, so the tests hold the pointer without
// deleting it.
QAccessibleInterface* InterfaceOf(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    Q_ASSERT(iface);
    return iface;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself but fills the table for the slot it is named after, so the two names must stay in
// step.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, ahead of the first test, so the interfaces the tests query are created after this
    // call.
    void initTestCase() { InstallAccessibleInterfaces(); }
    // Runs again before each test and each data row, so a row does not depend on what an earlier
    // one left. Expected texts such as "40,0" and "60,00" rely on the comma.
    void init() { SetLocaleDecimalSeparator(','); }

    void textUnits_data();
    void textUnits();
    void everyQueryGivesASpanAroundItsOffset();

    void textQueriesOnAField_data();
    void textQueriesOnAField();
    void oneStyleRunOverTheWholeText();
    void resultFieldRefusesEveryChange();
    void inputFieldTakesAChange();

    void windowSketchAndFields();
    void resultsDescribedAfterSixCorners();
    void descriptionsWrittenWhenAListenerStarts();
    void writesThroughTheInterfaceReactOnce_data();
    void writesThroughTheInterfaceReactOnce();
};

void AccessibilityTest::textUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QAccessible::TextBoundaryType>("unit");
    QTest::addColumn<int>("offset");
    QTest::addColumn<TextSpan>("at");
    QTest::addColumn<TextSpan>("before");
    QTest::addColumn<TextSpan>("after");

    const auto C = QAccessible::CharBoundary;
    const auto W = QAccessible::WordBoundary;
    const auto S = QAccessible::SentenceBoundary;
    const auto P = QAccessible::ParagraphBoundary;
    const auto L = QAccessible::LineBoundary;
    const auto N = QAccessible::NoBoundary;
    // The answer for an offset outside the text. It differs from an empty span such as 0..0, which
    // is a valid answer at the edge of a text.
    const TextSpan none { -1, -1 };
    struct Row {
        const char* name;
        QString text;
        QAccessible::TextBoundaryType unit;
        int offset;
        TextSpan at, before, after;
    };
    // Spans are half-open and count UTF-16 units. A word takes the blanks after it: in "45 00" the
    // first word is 0..3 and the second 3..5, while a leading blank is a word of its own, 0..1 in
    // " 45.00". Comma, point, exponent letter and minus do not split a word. At the end of the
    // text a char query gives the empty span, 5..5 in "763,2", but a word query still gives the
    // last word, 0..5. Either half of a surrogate pair gives the whole pair, 1..3.
    const Row rows[] = {
        { "empty, word", "", W, 0, { 0, 0 }, { 0, 0 }, { 0, 0 } },
        { "empty, char", "", C, 0, { 0, 0 }, { 0, 0 }, { 0, 0 } },
        { "empty, sentence", "", S, 0, { 0, 0 }, { 0, 0 }, { 0, 0 } },
        { "empty, beyond", "", W, 1, none, none, none },
        { "4, char 0", "4", C, 0, { 0, 1 }, { 0, 0 }, { 1, 1 } },
        { "4, char at the end", "4", C, 1, { 1, 1 }, { 0, 1 }, { 1, 1 } },
        { "4, word 0", "4", W, 0, { 0, 1 }, { 0, 0 }, { 1, 1 } },
        { "4, word at the end", "4", W, 1, { 0, 1 }, { 0, 0 }, { 1, 1 } },
        { "minus, word 0", "-", W, 0, { 0, 1 }, { 0, 0 }, { 1, 1 } },
        { "minus, word at the end", "-", W, 1, { 0, 1 }, { 0, 0 }, { 1, 1 } },
        { "minus, char 0", "-", C, 0, { 0, 1 }, { 0, 0 }, { 1, 1 } },
        { "763,2, word in the middle", "763,2", W, 3, { 0, 5 }, { 0, 0 }, { 5, 5 } },
        { "763,2, word at the end", "763,2", W, 5, { 0, 5 }, { 0, 0 }, { 5, 5 } },
        { "763,2, char at the comma", "763,2", C, 3, { 3, 4 }, { 2, 3 }, { 4, 5 } },
        { "763,2, last char", "763,2", C, 4, { 4, 5 }, { 3, 4 }, { 5, 5 } },
        { "763,2, char at the end", "763,2", C, 5, { 5, 5 }, { 4, 5 }, { 5, 5 } },
        { "763,2, sentence", "763,2", S, 4, { 0, 5 }, { 0, 0 }, { 5, 5 } },
        { "763,2, line", "763,2", L, 2, { 0, 5 }, { 0, 0 }, { 5, 5 } },
        { "763,2, paragraph", "763,2", P, 0, { 0, 5 }, { 0, 0 }, { 5, 5 } },
        { "763,2, no boundary at the end", "763,2", N, 5, { 0, 5 }, { 0, 0 }, { 5, 5 } },
        { "763,2, beyond", "763,2", W, 6, none, none, none },
        { "763,2, negative", "763,2", C, -1, none, none, none },
        { "40,0, sentence at the end", "40,0", S, 4, { 0, 4 }, { 0, 0 }, { 4, 4 } },
        { "45.00, word at the point", "45.00", W, 2, { 0, 5 }, { 0, 0 }, { 5, 5 } },
        { "45.00, sentence after the point", "45.00", S, 3, { 0, 5 }, { 0, 0 }, { 5, 5 } },
        { "blank first, word 0", " 45.00", W, 0, { 0, 1 }, { 0, 0 }, { 1, 6 } },
        { "blank first, word 1", " 45.00", W, 1, { 1, 6 }, { 0, 1 }, { 6, 6 } },
        { "blank first, word at the end", " 45.00", W, 6, { 1, 6 }, { 0, 1 }, { 6, 6 } },
        { "blank first, char 0", " 45.00", C, 0, { 0, 1 }, { 0, 0 }, { 1, 2 } },
        { "blank first, line", " 45.00", L, 0, { 0, 6 }, { 0, 0 }, { 6, 6 } },
        { "two words, first", "45 00", W, 1, { 0, 3 }, { 0, 0 }, { 3, 5 } },
        { "two words, the blank", "45 00", W, 2, { 0, 3 }, { 0, 0 }, { 3, 5 } },
        { "two words, second", "45 00", W, 3, { 3, 5 }, { 0, 3 }, { 5, 5 } },
        { "two words, at the end", "45 00", W, 5, { 3, 5 }, { 0, 3 }, { 5, 5 } },
        { "exponent, word", "1,5e2", W, 2, { 0, 5 }, { 0, 0 }, { 5, 5 } },
        { "three minus, word", "---", W, 1, { 0, 3 }, { 0, 0 }, { 3, 3 } },
        { "three minus, char", "---", C, 1, { 1, 2 }, { 0, 1 }, { 2, 3 } },
        { "only blanks, word", "   ", W, 1, { 0, 3 }, { 0, 0 }, { 3, 3 } },
        { "pair, char at its first half",
            QString::fromUtf16(u"1\U0001F600"
                               "2"),
            C, 1, { 1, 3 }, { 0, 1 }, { 3, 4 } },
        { "pair, char at its second half",
            QString::fromUtf16(u"1\U0001F600"
                               "2"),
            C, 2, { 1, 3 }, { 0, 1 }, { 3, 4 } },
        { "pair, char after it",
            QString::fromUtf16(u"1\U0001F600"
                               "2"),
            C, 3, { 3, 4 }, { 1, 3 }, { 4, 4 } },
    };
    // The values must be streamed in the order and with the exact types of the addColumn calls,
    // since Qt Test matches them by position.
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.text << row.unit << row.offset << row.at << row.before << row.after;
}

void AccessibilityTest::textUnits()
{
    QFETCH(QString, text);
    QFETCH(QAccessible::TextBoundaryType, unit);
    QFETCH(int, offset);
    QFETCH(TextSpan, at);
    QFETCH(TextSpan, before);
    QFETCH(TextSpan, after);
    QCOMPARE(Spans(TextUnitAt(View(text), offset, unit), TextUnitBefore(View(text), offset, unit),
                 TextUnitAfter(View(text), offset, unit)),
        Spans(at, before, after));
}

// For every text of the table, every unit and every offset around the text: the answer is a span
// inside the text (or "none" exactly for offsets outside it), the unit at an offset contains it,
// and the unit before ends where it begins and the unit after begins where it ends.
void AccessibilityTest::everyQueryGivesASpanAroundItsOffset()
{
    // Beyond the table, "  4  5  " brings runs of blanks at both ends and in the middle, and the
    // last string puts two surrogate pairs side by side.
    const QString texts[] = { "", "4", "-", "45.00", " 45.00", "763,2", "1,5e2", "---", "45 00", "  4  5  ",
        QString::fromUtf16(u"\U0001F600\U0001F600") };
    for (const QString& text : texts) {
        const int n = static_cast<int>(text.size());
        for (QAccessible::TextBoundaryType unit : kAllBoundaries) {
            // Three steps past either end, so both refusals are met even for the empty text, where
            // 0 is the one valid offset. For "45.00" the loop runs from -3 to 8, and 0 to 5 are
            // inside.
            for (int offset = -3; offset <= n + 3; ++offset) {
                // Kept in a named QByteArray because QVERIFY2 takes a plain char pointer, which
                // has to stay valid through the checks below.
                const QByteArray where = QStringLiteral("text \"%1\", unit %2, offset %3")
                                             .arg(text)
                                             .arg(int(unit))
                                             .arg(offset)
                                             .toUtf8();
                const TextSpan at = TextUnitAt(View(text), offset, unit);
                const TextSpan before = TextUnitBefore(View(text), offset, unit);
                const TextSpan after = TextUnitAfter(View(text), offset, unit);
                // The length n itself is a valid offset, the caret position after the last
                // character; refusal starts at n + 1.
                if (offset < 0 || offset > n) {
                    QVERIFY2(at == TextSpan {} && before == TextSpan {} && after == TextSpan {}, where);
                    continue;
                }
                for (TextSpan span : { at, before, after })
                    QVERIFY2(0 <= span.start && span.start <= span.end && span.end <= n, where);
                QVERIFY2(at.start <= offset && offset <= at.end, where);
                // Before the end of the text the unit must reach past the offset. A reader that
                // jumps from one unit's end to the next therefore moves on each time: in "45 00",
                // word 0..3 leads to offset 3, which gives 3..5.
                if (offset < n)
                    QVERIFY2(offset < at.end, where);
                // Where nothing precedes the unit, the answer is the empty span 0..0 and not
                // -1..-1. For " 45.00" at offset 0 the word is 0..1 and the one before it is 0..0.
                QVERIFY2(before.end == at.start || (at.start == 0 && before == TextSpan({ 0, 0 })), where);
                // The mirror case at the end: after the last unit comes the empty span n..n, 6..6
                // for the second word of " 45.00".
                QVERIFY2(after.start == at.end || (at.end == n && after == TextSpan({ n, n })), where);
            }
        }
    }
}

void AccessibilityTest::textQueriesOnAField_data()
{
    QTest::addColumn<QAccessible::TextBoundaryType>("unit");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The field holds "23,1" with the caret after the comma.
    QTest::newRow("char 0") << QAccessible::CharBoundary << 0 << "2"
                            << ""
                            << "3";
    // Through the interface, -2 stands for the caret, here 3: the char there is "1", the one
    // before it the comma, and nothing follows. The bare unit functions refuse the same negative
    // offset.
    QTest::newRow("char at the caret") << QAccessible::CharBoundary << -2 << "1"
                                       << ","
                                       << "";
    // -1 stands for the length, here 4, so there is no char at it and "1" comes before it.
    QTest::newRow("char at the length") << QAccessible::CharBoundary << -1 << ""
                                        << "1"
                                        << "";
    // Unlike the char query at the same place, a word query at the end still gives the last word,
    // which is the whole text because the comma does not split it.
    QTest::newRow("word at the end") << QAccessible::WordBoundary << 4 << "23,1"
                                     << ""
                                     << "";
    QTest::newRow("word at the caret") << QAccessible::WordBoundary << -2 << "23,1"
                                       << ""
                                       << "";
    QTest::newRow("sentence at the end") << QAccessible::SentenceBoundary << 4 << "23,1"
                                         << ""
                                         << "";
    QTest::newRow("line") << QAccessible::LineBoundary << 1 << "23,1"
                          << ""
                          << "";
    // One past the length of 4: the three queries give empty strings.
    QTest::newRow("word beyond") << QAccessible::WordBoundary << 5 << ""
                                 << ""
                                 << "";
}

void AccessibilityTest::textQueriesOnAField()
{
    QFETCH(QAccessible::TextBoundaryType, unit);
    QFETCH(int, offset);
    QFETCH(QString, at);
    QFETCH(QString, before);
    QFETCH(QString, after);

    Edit edit;
    edit.setText(QStringLiteral("23,1"));
    // The rows with offset -2 depend on this position, so it is set after the text.
    edit.setCursorPosition(3);
    QAccessibleTextInterface* text = InterfaceOf(&edit)->textInterface();
    QVERIFY(text);
    // Overwritten by each of the three calls and not compared; the span arithmetic itself is
    // checked in textUnits.
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(offset, unit, &start, &end), at);
    QCOMPARE(text->textBeforeOffset(offset, unit, &start, &end), before);
    QCOMPARE(text->textAfterOffset(offset, unit, &start, &end), after);
}

void AccessibilityTest::oneStyleRunOverTheWholeText()
{
    Edit edit;
    // One field takes the three texts in turn, so the interface has to answer for the present text
    // and not for the one it first saw.
    for (const QString& value : { QStringLiteral("23,1"), QStringLiteral("-"), QString() }) {
        edit.setText(value);
        QAccessibleTextInterface* text = InterfaceOf(&edit)->textInterface();
        const int n = static_cast<int>(value.size());
        // The offset at the length counts as inside the run. It also gives the empty text one
        // pass, with the run 0..0.
        for (int offset = 0; offset <= n; ++offset) {
            // Neither a valid run nor the refusal value, so a call that leaves the two untouched
            // fails the comparison.
            int start = -5;
            int end = -5;
            const QString style = text->attributes(offset, &start, &end);
            QCOMPARE(QStringLiteral("%1..%2").arg(start).arg(end), QStringLiteral("0..%1").arg(n));
            QVERIFY2(style.contains(QStringLiteral("font-family:")), qPrintable(style));
            // Every attribute is a name:value pair, as the bridge to the desktop splits them.
            for (const QString& pair : style.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                QVERIFY2(pair.split(QLatin1Char(':'), Qt::SkipEmptyParts).size() == 2, qPrintable(style));
        }
        // Started at 0 so that the expected -1..-1 has to be written by the call.
        int start = 0;
        int end = 0;
        text->attributes(n + 1, &start, &end);
        QCOMPARE(QStringLiteral("%1..%2").arg(start).arg(end), QStringLiteral("-1..-1"));
    }
}

// A read-only field still takes setText from the program, which is how it gets its contents here,
// but has to ignore writes that arrive through the accessible interface.
void AccessibilityTest::resultFieldRefusesEveryChange()
{
    Edit edit;
    edit.setReadOnly(true);
    edit.setText(QStringLiteral("23,1"));
    QAccessibleInterface* iface = InterfaceOf(&edit);
    QVERIFY(iface->state().readOnly);
    QVERIFY(!iface->state().editable);
    // The editing interface has to exist on a read-only field too, so refusing is up to its
    // methods and not to a null pointer.
    QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
    QVERIFY(editable);
    // One comparison after the four writes is enough, since no later write could bring "23,1" back
    // once an earlier one had changed it: they would leave texts such as "999", "1" or nothing.
    editable->replaceText(0, 4, QStringLiteral("999"));
    editable->insertText(0, QStringLiteral("9"));
    editable->deleteText(0, 4);
    iface->setText(QAccessible::Value, QStringLiteral("999"));
    QCOMPARE(edit.text(), QStringLiteral("23,1"));
}

void AccessibilityTest::inputFieldTakesAChange()
{
    Edit edit;
    edit.setText(QStringLiteral("40,0"));
    QAccessibleInterface* iface = InterfaceOf(&edit);
    QVERIFY(iface->state().editable);
    QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
    // The end offset is exclusive: 0 to 2 covers "40" and leaves ",0" in place.
    editable->replaceText(0, 2, QStringLiteral("18"));
    QCOMPARE(edit.text(), QStringLiteral("18,0"));
    editable->insertText(99, QStringLiteral("5")); // beyond the end: appended
    QCOMPARE(edit.text(), QStringLiteral("18,05"));
    // An end beyond the text is cut to its length, so everything from the comma on goes.
    editable->deleteText(2, 99);
    QCOMPARE(edit.text(), QStringLiteral("18"));
}

void AccessibilityTest::windowSketchAndFields()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    QAccessibleInterface* window = InterfaceOf(&form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), Form1Caption());

    QAccessibleInterface* sketch = InterfaceOf(form.Imagegehrung);
    QCOMPARE(sketch->role(), QAccessible::Graphic);
    QCOMPARE(sketch->text(QAccessible::Name), QStringLiteral("Skizze der Gehrung"));
    // The sketch gives its angle with the locale's comma, while the miter field still holds its
    // starting text "45.00" with a point, as the next test shows.
    QCOMPARE(sketch->text(QAccessible::Description), QStringLiteral("Zwei Bretter, Gehrungswinkel 45,00"));

    QAccessibleInterface* result = InterfaceOf(form.EditLaengendifferenz);
    QCOMPARE(result->role(), QAccessible::EditableText);
    QCOMPARE(result->text(QAccessible::Name), QStringLiteral("Längendifferenz"));
    QCOMPARE(result->text(QAccessible::Value), QStringLiteral("40,0"));
    QVERIFY(result->state().readOnly);
}

void AccessibilityTest::resultsDescribedAfterSixCorners()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    // The fields' descriptions quote the field texts as they stand, hence the point in 45.00
    // beside the commas.
    QCOMPARE(InterfaceOf(form.EditEckenanzahl)->text(QAccessible::Description),
        QStringLiteral("Eckwinkel 90,0, Gehrungswinkel 45.00, Längendifferenz 40,0"));

    // Three Tabs wrap around from the miter field to the corner count; 6 replaces its "4".
    TapKey(Qt::Key_Tab);
    TapKey(Qt::Key_Tab);
    TapKey(Qt::Key_Tab);
    // Checked before typing, so a changed tab order fails here and not as wrong numbers further
    // down.
    QCOMPARE(QApplication::focusWidget(), form.EditEckenanzahl);
    TypeText(QStringLiteral("6"));

    // A field describes the results that depend on it and leaves out its own value; the length
    // difference, itself a result, describes nothing. The figures for six corners fit together:
    // 180 - 360 / 6 = 120 for the corner, half of that, 60, for the miter, and 40 / tan 60° = 23,1
    // for the width of 40.
    const struct {
        Edit* field;
        const char* description;
    } expected[] = {
        { form.EditEckenanzahl, "Eckwinkel 120,0, Gehrungswinkel 60,00, Längendifferenz 23,1" },
        { form.EditEckWinkel, "Gehrungswinkel 60,00, Längendifferenz 23,1" },
        { form.EditGehrungsWinkel, "Eckwinkel 120,0, Längendifferenz 23,1" },
        { form.EditFriesbreite, "Längendifferenz 23,1" },
        { form.EditLaengendifferenz, "" },
    };
    for (const auto& row : expected)
        QCOMPARE(InterfaceOf(row.field)->text(QAccessible::Description), QString::fromUtf8(row.description));
    QCOMPARE(InterfaceOf(form.Imagegehrung)->text(QAccessible::Description),
        QStringLiteral("Zwei Bretter, Gehrungswinkel 60,00"));
}

// Nothing is written for a screen reader while none listens, at the start or at a key release,
// and the window has no announcement; when one starts listening later, every description is that
// of the present results at once, the sketch's that of the angle it was last drawn for, and the
// announcement is there.
void AccessibilityTest::descriptionsWrittenWhenAListenerStarts()
{
    // The empty descriptions checked below mean something only while no listener is active.
    QVERIFY2(!QAccessible::isActive(), "the offscreen platform has no assistive technology listening");
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    const QList<QWidget*> described = { form.EditEckenanzahl, form.EditEckWinkel, form.EditGehrungsWinkel,
        form.EditLaengendifferenz, form.EditFriesbreite, form.Imagegehrung };
    // Read from the widget's own property and not through its interface, because the question is
    // whether anything was written there.
    for (QWidget* widget : described)
        QVERIFY2(widget->accessibleDescription().isEmpty(), qPrintable(widget->objectName()));
    QVERIFY(form.findChild<Announcement*>() == nullptr);

    // Six corners draw the sketch for 60; a miter angle of 0 then leaves it as it was.
    TapKey(Qt::Key_Tab);
    TapKey(Qt::Key_Tab);
    TapKey(Qt::Key_Tab);
    TypeText(QStringLiteral("6"));
    TapKey(Qt::Key_Tab);
    TapKey(Qt::Key_Tab);
    // Two Tabs on from the corner count, past the corner angle, lies the miter field.
    QCOMPARE(QApplication::focusWidget(), form.EditGehrungsWinkel);
    TypeText(QStringLiteral("0"));
    QCOMPARE(form.EditGehrungsWinkel->text(), QStringLiteral("0"));
    // A miter of 0 gives no length difference, and the field shows dashes instead of a number.
    QCOMPARE(form.EditLaengendifferenz->text(), QStringLiteral("---"));
    for (QWidget* widget : described)
        QVERIFY2(widget->accessibleDescription().isEmpty(), qPrintable(widget->objectName()));

    // The desktop's bridge announces a listener as this does.
    QAccessible::setActive(true);
    // Taken from the field, so the test does not fix what a miter of 0 leaves there; the
    // descriptions have to quote the same text.
    const QString corners = form.EditEckWinkel->text();
    // Compared straight after setActive, with no return to the event loop, so the descriptions
    // must be written within that call. The miter appears as typed, "0", not as "0,00".
    QCOMPARE(form.EditEckenanzahl->accessibleDescription(),
        QStringLiteral("Eckwinkel %1, Gehrungswinkel 0, Längendifferenz ---").arg(corners));
    QCOMPARE(
        form.EditEckWinkel->accessibleDescription(), QStringLiteral("Gehrungswinkel 0, Längendifferenz ---"));
    QCOMPARE(form.EditGehrungsWinkel->accessibleDescription(),
        QStringLiteral("Eckwinkel %1, Längendifferenz ---").arg(corners));
    QCOMPARE(form.EditFriesbreite->accessibleDescription(), QStringLiteral("Längendifferenz ---"));
    QCOMPARE(form.EditLaengendifferenz->accessibleDescription(), QString());
    // Field and sketch differ on purpose here: the field holds 0, while the picture still shows
    // 60.
    QCOMPARE(
        form.Imagegehrung->accessibleDescription(), QStringLiteral("Zwei Bretter, Gehrungswinkel 60,00"));
    QVERIFY(form.findChild<Announcement*>() != nullptr);
    // Puts the process-wide flag back, so the tests that follow start without a listener.
    QAccessible::setActive(false);
}

namespace {

// A write through a field's editable-text interface, as voice control and on-screen keyboards
// send them.
enum class Write { SetContents, Insert, Delete };

} // namespace

// The macro specialises a Qt template and must stand at global scope, after the enum and before
// its first use as a column type. That is why the unnamed namespace closes just above.
Q_DECLARE_METATYPE(Write)

void AccessibilityTest::writesThroughTheInterfaceReactOnce_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Write>("write");
    // Which of the next columns count depends on the write: SetContents uses the text alone,
    // Insert uses start and text, Delete uses start and end.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("texts"); // the five fields afterwards, in tab order
    // The messages of the error boxes expected, in order; an empty list means that none may
    // appear.
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("corner count set to 6")
        << "EditEckenanzahl" << Write::SetContents << 0 << 0 << "6"
        << QStringList { "6", "120,0", "60,00", "23,1", "40,0" } << QStringList {};
    // The insert makes 14 corners: 180 - 360 / 14 = 154,3 for the corner, 77,14 for the miter, and
    // 40 / tan 77,14° = 9,1 for the length difference.
    QTest::newRow("1 inserted before the corner count's 4")
        << "EditEckenanzahl" << Write::Insert << 0 << 0 << "1"
        << QStringList { "14", "154,3", "77,14", "9,1", "40,0" } << QStringList {};
    // Deleting 0 to 1 turns "40,0" into "0,0", a valid width of zero, so the length difference
    // becomes 0,0 and no box appears.
    QTest::newRow("the frieze width's 4 deleted")
        << "EditFriesbreite" << Write::Delete << 0 << 1 << ""
        << QStringList { "4", "90,0", "45.00", "0,0", "0,0" } << QStringList {};
    // Text that is no number stays in the field, and the results keep their former values.
    QTest::newRow("frieze width set to x: one error box")
        << "EditFriesbreite" << Write::SetContents << 0 << 0 << "x"
        << QStringList { "4", "90,0", "45.00", "40,0", "x" }
        << QStringList { "'x' ist kein gültiger Gleitkommawert." };
}

// Text written through the interface runs the field's reaction once, as a paste does: the results
// follow, and the field's description reads them.
void AccessibilityTest::writesThroughTheInterfaceReactOnce()
{
    QFETCH(QString, field);
    QFETCH(Write, write);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, boxes);

    Form1Fixture fixture;
    TForm1& form = fixture.form();
    // The table names fields by their object names, so a renamed widget fails at the check below.
    auto* edit = form.findChild<Edit*>(field);
    QVERIFY(edit);
    QAccessibleInterface* iface = InterfaceOf(edit);
    switch (write) {
    case Write::SetContents:
        iface->setText(QAccessible::Value, text);
        break;
    case Write::Insert:
        iface->editableTextInterface()->insertText(start, text);
        break;
    case Write::Delete:
        iface->editableTextInterface()->deleteText(start, end);
        break;
    }
    // The reaction comes after the write has returned.
    WaitUntil([&] { return FieldTexts(form) == texts; });
    // The outcome of the wait is not used; this comparison decides, and shows the texts that
    // differ if they did not arrive.
    QCOMPARE(FieldTexts(form), texts);
    // Once: a second reaction would have shown a second box.
    QTest::qWait(100);
    QCOMPARE(fixture.boxes().texts(), boxes);
    // In tab order, entry 0 is the corner count and entry 4 the frieze width; the three between
    // are corner angle, miter angle and length difference.
    const QStringList results = texts.mid(1, 3);
    // The table writes to two fields only, and the other branch fits the frieze width. A row for
    // another field needs its own expected description here.
    if (field == QLatin1String("EditEckenanzahl"))
        QCOMPARE(iface->text(QAccessible::Description),
            QStringLiteral("Eckwinkel %1, Gehrungswinkel %2, Längendifferenz %3")
                .arg(results[0], results[1], results[2]));
    else
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Längendifferenz %1").arg(results[2]));
}

// Creates the application object that the widgets need and runs the slots. The moc output is
// included after it because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
