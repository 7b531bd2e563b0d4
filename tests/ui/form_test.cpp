// The main window at work: start state, Tab navigation, key releases driving the calculator, the
// error box, and which key releases count.
#include "calc/locale_separator.h"
#include "calc/memory_fields.h"
#include "form_fixture.h"
#include "sketch/qimage_image.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace tavrelo;

class FormTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetLocaleDecimalSeparator(','); }

    void startStateAfterTheFirstActivation();
    void activationAgainLeavesTheFocusWhereItWas();
    void startValuesFollowTheUsersSeparator();

    void tabOrderWrapsBothWays_data();
    void tabOrderWrapsBothWays();
    void ctrlTabStays();

    void typingGivesTheWorkedTable_data();
    void typingGivesTheWorkedTable();
    void cornerCountTypedKeyByKey_data();
    void cornerCountTypedKeyByKey();
    void typingInTheAngleFields_data();
    void typingInTheAngleFields();
    void arrowReleaseCollapsesTheSelection();
    void mouseClickRunsNothing();
    void autoRepeatedReleasesAreIgnored();
    void resultFieldHasNoReaction();

    void formKeyUpRunsBeforeTheReaction();
    void escapeEndsFromEveryField_data();
    void escapeEndsFromEveryField();
    void closingTheWindowEndsTheProgram();

    void errorBox_data();
    void errorBox();
    void errorBoxForAPastedZeroByte();

    void tabReleaseInTheNewFieldRunsNothing();
    void shiftTabIntoCornerCountKeepsTheAngles();
    void lastKeyOverlappingTabReachesItsField_data();
    void lastKeyOverlappingTabReachesItsField();
    void tabAndItsShiftRunNothing_data();
    void tabAndItsShiftRunNothing();
    void keyDownWhenTheWindowLostTheFocusRunsNothing();
    void characterBeyondTheBasicPlaneBeforeTheCaret();
    void keyThatClosedTheErrorBoxRunsNothing_data();
    void keyThatClosedTheErrorBoxRunsNothing();
    void keyPressedElsewhereRunsNothing();
    void keysAreKnownByTheirScanCode_data();
    void keysAreKnownByTheirScanCode();
    void escapeAtTheWindowWhenNoFieldHasTheFocus();
    void errorWhileNoWindowIsActiveBelongsToTheWindow();

    void textPutInWithoutAKey_data();
    void textPutInWithoutAKey();
    void deadKeysCommitWhileTheirReleasesFindNoPress_data();
    void deadKeysCommitWhileTheirReleasesFindNoPress();
    void keyRepeatingFromElsewhereReactsToEachChange();
    void keyEditsStillReactAtTheReleaseOnly();
    void textWithoutAKeyWaitsForTheOpenBox();
    void keyHeldThroughATextPutInReactsOnce_data();
    void keyHeldThroughATextPutInReactsOnce();
    void rolloverResetKeepsItsSelectionUnderTheErrorBox();
    void textSetAsTheUsersOwnReactsOnce_data();
    void heldKeyWhoseReleaseGoesElsewhereStillReacts_data();
    void heldKeyWhoseReleaseGoesElsewhereStillReacts();
    void errorBoxOpensAfterTheEditingEventHasReturned_data();
    void errorBoxOpensAfterTheEditingEventHasReturned();
    void textSetAsTheUsersOwnReactsOnce();
    void toolkitTextsFollowTheUsersLanguage_data();
    void toolkitTextsFollowTheUsersLanguage();

    void sketchAfterStartAndAfterAChange();
    void sketchKeptWhenTheAngleLeavesItsRange();
};

namespace {

// The sketch the window should show for the miter angle m, drawn apart on an image of its size.
QImage ExpectedSketch(QSize size, double m)
{
    BitmapSketchImage image(size);
    DrawGehrung(image, m);
    return image.Image();
}

Edit* FocusedField()
{
    return qobject_cast<Edit*>(QApplication::focusWidget());
}

} // namespace

void FormTest::startStateAfterTheFirstActivation()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    QCOMPARE(FieldTexts(form), (QStringList { "4", "90,0", "45.00", "40,0", "40,0" }));
    QCOMPARE(BitsOf(form.GehrungsWinkelWert), BitsOf(45.0));
    QCOMPARE(BitsOf(form.GehrungsWinkelGueltig), BitsOf(45.0));
    QCOMPARE(QApplication::focusWidget(), form.EditGehrungsWinkel);
    QCOMPARE(form.EditGehrungsWinkel->selectedText(), QStringLiteral("45.00"));
    QVERIFY(fixture.application().terminateCalls.empty());
    QVERIFY(fixture.boxes().seen.empty());
}

void FormTest::activationAgainLeavesTheFocusWhereItWas()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    form.EditFriesbreite->setFocus(Qt::MouseFocusReason);
    form.EditFriesbreite->setCursorPosition(2);

    QVERIFY(AnotherWindowActiveAndBack(form));

    QCOMPARE(QApplication::focusWidget(), form.EditFriesbreite);
    QVERIFY(!form.EditFriesbreite->hasSelectedText());
    QCOMPARE(form.EditFriesbreite->cursorPosition(), 2);
    QVERIFY(!form.EditGehrungsWinkel->hasSelectedText());
}

void FormTest::startValuesFollowTheUsersSeparator()
{
    // Under a locale with a decimal point the frieze width starts with one, and is a number.
    SetLocaleDecimalSeparator('.');
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    QVERIFY(fixture.boxes().seen.empty());
    QCOMPARE(FieldTexts(form), (QStringList { "4", "90,0", "45.00", "40.0", "40.0" }));
    QVERIFY(!form.Imagegehrung->picture().isNull());
    form.EditEckenanzahl->setFocus();
    TypeText(QStringLiteral("6"));
    QCOMPARE(FieldTexts(form), (QStringList { "6", "120.0", "60.00", "23.1", "40.0" }));
}

void FormTest::tabOrderWrapsBothWays_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("visits");
    QTest::newRow("Tab") << false
                         << QStringList { "EditEckWinkel", "EditGehrungsWinkel", "EditLaengendifferenz",
                                "EditFriesbreite", "EditEckenanzahl", "EditEckWinkel" };
    QTest::newRow("Shift+Tab") << true
                               << QStringList { "EditFriesbreite", "EditLaengendifferenz",
                                      "EditGehrungsWinkel", "EditEckWinkel", "EditEckenanzahl",
                                      "EditFriesbreite" };
}

void FormTest::tabOrderWrapsBothWays()
{
    QFETCH(bool, backwards);
    QFETCH(QStringList, visits);
    Form1Fixture fixture;
    fixture.form().EditEckenanzahl->setFocus();
    const Qt::KeyboardModifiers modifiers = backwards ? Qt::ShiftModifier : Qt::NoModifier;
    for (const QString& expected : visits) {
        TapKey(Qt::Key_Tab, modifiers);
        Edit* focused = FocusedField();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), expected);
        QCOMPARE(focused->selectedText(), focused->text()); // entered by keyboard: all selected
    }
}

void FormTest::ctrlTabStays()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    TapKey(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form.EditGehrungsWinkel);
    QCOMPARE(form.EditGehrungsWinkel->text(), QStringLiteral("45.00"));
}

void FormTest::typingGivesTheWorkedTable_data()
{
    QTest::addColumn<QString>("corners");
    QTest::addColumn<QString>("miter");
    QTest::addColumn<QString>("cornerAngle");
    QTest::addColumn<QString>("lengthDifference");
    QTest::newRow("3 corners") << "3"
                               << "30,00"
                               << "60,0"
                               << "69,3";
    QTest::newRow("4 corners") << "4"
                               << "45,00"
                               << "90,0"
                               << "40,0";
    QTest::newRow("5 corners") << "5"
                               << "54,00"
                               << "108,0"
                               << "29,1";
    QTest::newRow("6 corners") << "6"
                               << "60,00"
                               << "120,0"
                               << "23,1";
    QTest::newRow("8 corners") << "8"
                               << "67,50"
                               << "135,0"
                               << "16,6";
    QTest::newRow("12 corners") << "12"
                                << "75,00"
                                << "150,0"
                                << "10,7";
}

void FormTest::typingGivesTheWorkedTable()
{
    QFETCH(QString, corners);
    QFETCH(QString, miter);
    QFETCH(QString, cornerAngle);
    QFETCH(QString, lengthDifference);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    form.EditEckenanzahl->setFocus(); // the whole "4" selected, so typing replaces it
    // Every digit is pressed before the first one comes up, as in quick typing.
    for (const QChar c : corners)
        QTest::keyPress(form.EditEckenanzahl, c.toLatin1());
    for (const QChar c : corners)
        QTest::keyRelease(form.EditEckenanzahl, c.toLatin1());
    QCOMPARE(form.EditEckenanzahl->text(), corners);
    QCOMPARE(form.EditGehrungsWinkel->text(), miter);
    QCOMPARE(form.EditEckWinkel->text(), cornerAngle);
    QCOMPARE(form.EditLaengendifferenz->text(), lengthDifference);
    QCOMPARE(form.EditFriesbreite->text(), QStringLiteral("40,0"));
}

namespace {

// Keys tapped one after the other in the corner-count field, entered with its "4" selected, and
// the five fields in tab order after each of them.
struct KeyStep {
    Qt::Key key;
    QStringList texts;
};

struct KeyByKeyCorners {
    const char* name;
    std::vector<KeyStep> steps;
    double miter; // at the end, also the angle of the sketch shown
};

const KeyByKeyCorners kKeyByKeyCorners[] = {
    { "1, 2",
        {
            { Qt::Key_1, { "1", "90,0", "45.00", "40,0", "40,0" } },
            { Qt::Key_2, { "12", "150,0", "75,00", "10,7", "40,0" } },
        },
        75.0 },
    { "2, 4",
        {
            { Qt::Key_2, { "2", "90,0", "45.00", "40,0", "40,0" } },
            { Qt::Key_4, { "24", "165,0", "82,50", "5,3", "40,0" } },
        },
        82.5 },
    { "Backspace to empty, then 8",
        {
            { Qt::Key_1, { "1", "90,0", "45.00", "40,0", "40,0" } },
            { Qt::Key_2, { "12", "150,0", "75,00", "10,7", "40,0" } },
            { Qt::Key_Backspace, { "1", "150,0", "75,00", "10,7", "40,0" } },
            { Qt::Key_Backspace, { "", "150,0", "75,00", "10,7", "40,0" } },
            { Qt::Key_8, { "8", "135,0", "67,50", "16,6", "40,0" } },
        },
        67.5 },
};

} // namespace

void FormTest::cornerCountTypedKeyByKey_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kKeyByKeyCorners)); ++i)
        QTest::newRow(kKeyByKeyCorners[i].name) << i;
}

void FormTest::cornerCountTypedKeyByKey()
{
    QFETCH(int, row);
    const KeyByKeyCorners& c = kKeyByKeyCorners[row];
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    form.EditEckenanzahl->setFocus(); // the whole "4" selected, so the first key replaces it
    for (const KeyStep& step : c.steps) {
        TapKey(step.key);
        QCOMPARE(FieldTexts(form), step.texts);
        QCOMPARE(form.EditEckenanzahl->cursorPosition(), int(step.texts[0].size()));
        QVERIFY(!form.EditEckenanzahl->hasSelectedText());
    }
    QCOMPARE(BitsOf(form.GehrungsWinkelWert), BitsOf(c.miter));
    QCOMPARE(BitsOf(form.GehrungsWinkelGueltig), BitsOf(45.0));
    QCOMPARE(form.Imagegehrung->picture(), ExpectedSketch(form.Imagegehrung->size(), c.miter));
    QVERIFY(fixture.boxes().seen.empty());
}

void FormTest::typingInTheAngleFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("texts"); // the five fields in tab order afterwards
    QTest::addColumn<double>("miterValue");
    QTest::newRow("miter 60") << "EditGehrungsWinkel"
                              << "60" << QStringList { "-", "120,0", "60", "23,1", "40,0" } << 60.0;
    QTest::newRow("miter with a comma becomes a dot")
        << "EditGehrungsWinkel"
        << "22,5" << QStringList { "-", "45,0", "22.5", "96,6", "40,0" } << 22.5;
    QTest::newRow("miter above 90") << "EditGehrungsWinkel"
                                    << "100" << QStringList { "-", "200,0", "100", "---", "40,0" } << 100.0;
    QTest::newRow("corner angle with a comma")
        << "EditEckWinkel"
        << "22,5" << QStringList { "-", "22.5", " 11.25", "201,1", "40,0" } << 11.25;
    QTest::newRow("frieze width") << "EditFriesbreite"
                                  << "12" << QStringList { "4", "90,0", "45.00", "12,0", "12" } << 45.0;
}

void FormTest::typingInTheAngleFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, texts);
    QFETCH(double, miterValue);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    auto* edit = form.findChild<Edit*>(field);
    edit->setFocus();
    TypeText(typed);
    QCOMPARE(FieldTexts(form), texts);
    QCOMPARE(BitsOf(form.GehrungsWinkelWert), BitsOf(miterValue));
    QVERIFY(fixture.boxes().seen.empty());
}

void FormTest::arrowReleaseCollapsesTheSelection()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Edit* miter = form.EditGehrungsWinkel;
    TapKey(Qt::Key_End);
    QCOMPARE(miter->cursorPosition(), 5);
    PressKey(Qt::Key_Shift, Qt::ShiftModifier);
    PressKey(Qt::Key_Left, Qt::ShiftModifier);
    PressKey(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(miter->selectedText(), QStringLiteral("00")); // while the arrow is down
    ReleaseKey(Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(!miter->hasSelectedText());
    QCOMPARE(miter->cursorPosition(), 3); // the start of the selection
    ReleaseKey(Qt::Key_Shift);
    QCOMPARE(miter->cursorPosition(), 3);
    QCOMPARE(miter->text(), QStringLiteral("45.00"));
}

void FormTest::mouseClickRunsNothing()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    form.EditEckenanzahl->setText(QStringLiteral("6")); // put in by the program: no reaction
    QTest::mouseClick(form.EditEckenanzahl, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    QCOMPARE(QApplication::focusWidget(), form.EditEckenanzahl);
    QVERIFY(!form.EditEckenanzahl->hasSelectedText());
    QCOMPARE(FieldTexts(form), (QStringList { "6", "90,0", "45.00", "40,0", "40,0" }));
    // The reaction comes with the next key release in the field.
    TapKey(Qt::Key_Home);
    QCOMPARE(FieldTexts(form), (QStringList { "6", "120,0", "60,00", "23,1", "40,0" }));
}

void FormTest::autoRepeatedReleasesAreIgnored()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Edit* corners = form.EditEckenanzahl;
    corners->setFocus();
    QTest::keyPress(corners, Qt::Key_6, Qt::NoModifier);
    // A held key: the toolkit repeats press and release; only the last, real release counts.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"), true);
        QApplication::sendEvent(corners, &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"), true);
        QApplication::sendEvent(corners, &press);
    }
    QCOMPARE(corners->text(), QStringLiteral("6666"));
    QCOMPARE(form.EditGehrungsWinkel->text(), QStringLiteral("45.00"));
    QTest::keyRelease(corners, Qt::Key_6);
    QCOMPARE(form.EditGehrungsWinkel->text(), QStringLiteral("89,97")); // 6666 corners: 89.973 degrees
}

void FormTest::resultFieldHasNoReaction()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    form.EditGehrungsWinkel->setText(QStringLiteral("60")); // pending, no reaction yet
    form.EditLaengendifferenz->setFocus();
    TapKey(Qt::Key_A);
    TapKey(Qt::Key_Return);
    QCOMPARE(FieldTexts(form), (QStringList { "4", "90,0", "60", "40,0", "40,0" }));
    QCOMPARE(BitsOf(form.GehrungsWinkelWert), BitsOf(45.0));
}

void FormTest::formKeyUpRunsBeforeTheReaction()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    form.EditEckenanzahl->setFocus();
    form.EditEckenanzahl->setText(QStringLiteral("6"));
    TapKey(Qt::Key_Escape);
    const auto& calls = fixture.application().terminateCalls;
    QCOMPARE(calls.size(), std::size_t(1));
    // When the end was asked for, the reaction had not run yet ...
    QCOMPARE(calls[0].fieldTexts, (QStringList { "6", "90,0", "45.00", "40,0", "40,0" }));
    // ... and it ran in the same release.
    QCOMPARE(FieldTexts(form), (QStringList { "6", "120,0", "60,00", "23,1", "40,0" }));
}

void FormTest::escapeEndsFromEveryField_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("corner count") << "EditEckenanzahl";
    QTest::newRow("corner angle") << "EditEckWinkel";
    QTest::newRow("miter") << "EditGehrungsWinkel";
    QTest::newRow("read-only result") << "EditLaengendifferenz";
    QTest::newRow("frieze width") << "EditFriesbreite";
}

void FormTest::escapeEndsFromEveryField()
{
    QFETCH(QString, field);
    Form1Fixture fixture;
    Edit* edit = fixture.form().findChild<Edit*>(field);
    edit->setFocus();
    const QString before = edit->text();
    PressKey(Qt::Key_Escape);
    QVERIFY(fixture.application().terminateCalls.empty()); // the press alone asks nothing
    ReleaseKey(Qt::Key_Escape);
    QCOMPARE(fixture.application().terminateCalls.size(), std::size_t(1));
    QCOMPARE(fixture.application().terminateCalls[0].focusedFieldText, before);
    QCOMPARE(QApplication::focusWidget(), edit);
}

void FormTest::closingTheWindowEndsTheProgram()
{
    // The close button, Alt+F4 or the desktop: the window's close asks for the end once, and no
    // field's reaction runs for it.
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    const QStringList before = FieldTexts(form);
    QVERIFY(form.close());
    QCOMPARE(fixture.application().terminateCalls.size(), std::size_t(1));
    QCOMPARE(FieldTexts(form), before);
}

void FormTest::errorBox_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before"); // put in without a reaction
    QTest::addColumn<QString>("typed"); // the last character, whose release fails
    QTest::addColumn<QString>("message");
    QTest::newRow("frieze width not a number")
        << "EditFriesbreite"
        << "ab"
        << "c" << QString::fromUtf8("'abc' ist kein gültiger Gleitkommawert.");
    QTest::newRow("tangent rounds to zero") << "EditGehrungsWinkel"
                                            << "1e-32"
                                            << "3" << QStringLiteral("Gleitkommadivision durch Null.");
    QTest::newRow("miter beyond double") << "EditGehrungsWinkel"
                                         << "1e40"
                                         << "0" << QString::fromUtf8("Gleitkommaüberlauf.");
    QTest::newRow("zero width over a zero tangent")
        << "EditGehrungsWinkel"
        << "1e-32"
        << "3" << QString::fromUtf8("Ungültige Gleitkommaoperation.");
}

void FormTest::errorBox()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    if (message.startsWith(QStringLiteral("Ungültige")))
        form.EditFriesbreite->setText(QStringLiteral("0"));
    auto* edit = form.findChild<Edit*>(field);
    edit->setFocus();
    edit->setText(before);
    const QString lengthBefore = form.EditLaengendifferenz->text();
    const MessageBoxCatcher& catcher = fixture.boxes();
    TypeText(typed);
    QCOMPARE(catcher.seen.size(), std::size_t(1));
    const MessageBoxCatcher::Seen& box = catcher.seen[0];
    QCOMPARE(box.title, fixture.application().title());
    QCOMPARE(box.title, ApplicationTitleFromPath(QCoreApplication::applicationFilePath()));
    QVERIFY(box.title != form.windowTitle());
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, (QList<QMessageBox::StandardButton> { QMessageBox::Ok }));
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QCOMPARE(box.owner, static_cast<const QWidget*>(&form));
    QVERIFY(box.form1Visible);
    // The window goes on: focus back in the field, the result as it was, no end asked for.
    WaitUntil([&] { return QApplication::activeWindow() == static_cast<QWidget*>(&form); });
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(form.EditLaengendifferenz->text(), lengthBefore);
    QVERIFY(fixture.application().terminateCalls.empty());
    QVERIFY(!std::isnan(form.GehrungsWinkelWert));
}

void FormTest::errorBoxForAPastedZeroByte()
{
    // A zero byte pasted into the frieze field is quoted in the box with all that follows it.
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    const QString pasted = QStringLiteral("4") + QChar(0) + QStringLiteral("0");
    QGuiApplication::clipboard()->setText(pasted);
    form.EditFriesbreite->setFocus();
    form.EditFriesbreite->selectAll();
    const MessageBoxCatcher& catcher = fixture.boxes();
    TapKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.EditFriesbreite->text(), pasted);
    // The V's release shows the box; Ctrl, held as it opened, comes up in the box, and the text
    // it was held over has been answered: one box.
    QCOMPARE(catcher.seen.size(), std::size_t(1));
    const QString message
        = QStringLiteral("'") + pasted + QString::fromUtf8("' ist kein gültiger Gleitkommawert.");
    for (const MessageBoxCatcher::Seen& box : catcher.seen)
        QCOMPARE(box.text, message);
}

void FormTest::tabReleaseInTheNewFieldRunsNothing()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    form.EditEckenanzahl->setFocus();
    TypeText(QStringLiteral("7"));
    QCOMPARE(FieldTexts(form), (QStringList { "7", "128,6", "64,29", "19,3", "40,0" }));
    const double miter = form.GehrungsWinkelWert;
    PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.EditEckWinkel);
    ReleaseKey(Qt::Key_Tab); // comes up in the corner-angle field
    QCOMPARE(FieldTexts(form), (QStringList { "7", "128,6", "64,29", "19,3", "40,0" }));
    QCOMPARE(BitsOf(form.GehrungsWinkelWert), BitsOf(miter));
    // The next key released there counts as usual.
    TapKey(Qt::Key_End);
    QCOMPARE(FieldTexts(form), (QStringList { "-", "128.6", " 64.30", "19,3", "40,0" }));
    QCOMPARE(BitsOf(form.GehrungsWinkelWert), BitsOf(64.3));
}

void FormTest::shiftTabIntoCornerCountKeepsTheAngles()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    TypeText(QStringLiteral("30")); // into the selected miter text
    QCOMPARE(FieldTexts(form), (QStringList { "-", "60,0", "30", "69,3", "40,0" }));
    PressKey(Qt::Key_Shift, Qt::ShiftModifier);
    TapKey(Qt::Key_Tab, Qt::ShiftModifier);
    TapKey(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.EditEckenanzahl);
    ReleaseKey(Qt::Key_Shift); // went down in the miter field
    QCOMPARE(FieldTexts(form), (QStringList { "-", "60,0", "30", "69,3", "40,0" }));
    QCOMPARE(BitsOf(form.GehrungsWinkelWert), BitsOf(30.0));
}

namespace {

// One key going down or coming up, sent where the window system sends it: to the focused widget.
struct Stroke {
    bool down;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void Send(const Stroke& stroke)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    const QString text = stroke.key >= Qt::Key_Space && stroke.key <= Qt::Key_AsciiTilde
            && !(stroke.modifiers & Qt::ControlModifier)
        ? QString(QChar(stroke.key)).toLower()
        : QString();
    QKeyEvent event(stroke.down ? QEvent::KeyPress : QEvent::KeyRelease, stroke.key, stroke.modifiers, text);
    QApplication::sendEvent(target, &event);
}

Stroke Down(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return { true, key, modifiers };
}

Stroke Up(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return { false, key, modifiers };
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Stroke>)

void FormTest::lastKeyOverlappingTabReachesItsField_data()
{
    QTest::addColumn<QString>("field"); // entered by the program, its text all selected
    QTest::addColumn<std::vector<Stroke>>("strokes");
    QTest::addColumn<QStringList>("texts"); // the five fields in tab order afterwards
    QTest::addColumn<double>("miter");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("selectedAfter"); // all of it, unless a reaction rewrote it
    constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // The "0" comes up in the corner-count field: the frieze field must still get its release.
    QTest::newRow("frieze: Ctrl+A, 4, 0 rolling over Tab")
        << "EditFriesbreite"
        << std::vector<Stroke> { Down(Qt::Key_Control, ctrl), Down(Qt::Key_A, ctrl), Up(Qt::Key_A, ctrl),
               Up(Qt::Key_Control), Down(Qt::Key_4), Up(Qt::Key_4), Down(Qt::Key_0), Down(Qt::Key_Tab),
               Up(Qt::Key_0), Up(Qt::Key_Tab) }
        << QStringList { "4", "90,0", "45.00", "40,0", "40" } << 45.0 << "EditEckenanzahl"
        << "4";
    QTest::newRow("corner count: 6 rolling over Tab")
        << "EditEckenanzahl"
        << std::vector<Stroke> { Down(Qt::Key_6), Down(Qt::Key_Tab), Up(Qt::Key_6), Up(Qt::Key_Tab) }
        << QStringList { "6", "120,0", "60,00", "23,1", "40,0" } << 60.0 << "EditEckWinkel"
        << "";
    QTest::newRow("corner count: 6 rolling over Shift+Tab")
        << "EditEckenanzahl"
        << std::vector<Stroke> { Down(Qt::Key_6), Down(Qt::Key_Shift, shift), Down(Qt::Key_Tab, shift),
               Up(Qt::Key_6, shift), Up(Qt::Key_Tab, shift), Up(Qt::Key_Shift) }
        << QStringList { "6", "120,0", "60,00", "23,1", "40,0" } << 60.0 << "EditFriesbreite"
        << "40,0";
    // Were the corner-count reaction run instead, it would throw the typed corner angle away.
    QTest::newRow("corner angle: 100, its last 0 rolling over Tab")
        << "EditEckWinkel"
        << std::vector<Stroke> { Down(Qt::Key_1), Up(Qt::Key_1), Down(Qt::Key_0), Up(Qt::Key_0),
               Down(Qt::Key_0), Down(Qt::Key_Tab), Up(Qt::Key_0), Up(Qt::Key_Tab) }
        << QStringList { "-", "100", " 50.00", "33,6", "40,0" } << 50.0 << "EditGehrungsWinkel"
        << "";
    QTest::newRow("corner angle: 100, Tab up before the last 0")
        << "EditEckWinkel"
        << std::vector<Stroke> { Down(Qt::Key_1), Up(Qt::Key_1), Down(Qt::Key_0), Up(Qt::Key_0),
               Down(Qt::Key_0), Down(Qt::Key_Tab), Up(Qt::Key_Tab), Up(Qt::Key_0) }
        << QStringList { "-", "100", " 50.00", "33,6", "40,0" } << 50.0 << "EditGehrungsWinkel"
        << "";
    // Two fields on: the "5" still belongs to the miter field, where it went down.
    QTest::newRow("miter: 5 held over two Tabs")
        << "EditGehrungsWinkel"
        << std::vector<Stroke> { Down(Qt::Key_5), Down(Qt::Key_Tab), Up(Qt::Key_Tab), Down(Qt::Key_Tab),
               Up(Qt::Key_Tab), Up(Qt::Key_5) }
        << QStringList { "-", "10,0", "5", "457,2", "40,0" } << 5.0 << "EditFriesbreite"
        << "40,0";
}

void FormTest::lastKeyOverlappingTabReachesItsField()
{
    QFETCH(QString, field);
    QFETCH(std::vector<Stroke>, strokes);
    QFETCH(QStringList, texts);
    QFETCH(double, miter);
    QFETCH(QString, focusAfter);
    QFETCH(QString, selectedAfter);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    form.findChild<Edit*>(field)->setFocus();
    for (const Stroke& stroke : strokes)
        Send(stroke);
    QCOMPARE(FieldTexts(form), texts);
    QCOMPARE(BitsOf(form.GehrungsWinkelWert), BitsOf(miter));
    QCOMPARE(form.EditLaengendifferenz->text(), texts[3]);
    QCOMPARE(form.Imagegehrung->picture(), ExpectedSketch(form.Imagegehrung->size(), miter));
    // Tab's own release ran nothing in the field it moved to: its selection is as Tab left it.
    Edit* focused = FocusedField();
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), focusAfter);
    QCOMPARE(focused->selectedText(), selectedAfter);
    QVERIFY(fixture.boxes().seen.empty());
}

void FormTest::tabAndItsShiftRunNothing_data()
{
    QTest::addColumn<QString>("field"); // where the keys go down
    QTest::addColumn<QString>("pending"); // put in without a reaction
    QTest::addColumn<std::vector<Stroke>>("strokes");
    QTest::addColumn<QString>("focusAfter");
    constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // Had any release run the corner-angle reaction, the corner count would show "-" and the first
    // comma a dot; had it run the frieze reaction, the emptied width would show "0".
    QTest::newRow("Tab from the corner angle")
        << "EditEckWinkel"
        << "22,5,0" << std::vector<Stroke> { Down(Qt::Key_Tab), Up(Qt::Key_Tab) } << "EditGehrungsWinkel";
    QTest::newRow("Shift+Tab from the corner angle, Shift up last")
        << "EditEckWinkel"
        << "22,5,0"
        << std::vector<Stroke> { Down(Qt::Key_Shift, shift), Down(Qt::Key_Tab, shift), Up(Qt::Key_Tab, shift),
               Up(Qt::Key_Shift) }
        << "EditEckenanzahl";
    QTest::newRow("Shift+Tab from the corner angle, Shift up first")
        << "EditEckWinkel"
        << "22,5,0"
        << std::vector<Stroke> { Down(Qt::Key_Shift, shift), Down(Qt::Key_Tab, shift), Up(Qt::Key_Shift),
               Up(Qt::Key_Tab) }
        << "EditEckenanzahl";
    QTest::newRow("Tab from an emptied frieze field")
        << "EditFriesbreite"
        << "" << std::vector<Stroke> { Down(Qt::Key_Tab), Up(Qt::Key_Tab) } << "EditEckenanzahl";
    QTest::newRow("Shift+Tab twice from an emptied frieze field")
        << "EditFriesbreite"
        << ""
        << std::vector<Stroke> { Down(Qt::Key_Shift, shift), Down(Qt::Key_Tab, shift), Up(Qt::Key_Tab, shift),
               Down(Qt::Key_Tab, shift), Up(Qt::Key_Tab, shift), Up(Qt::Key_Shift) }
        << "EditGehrungsWinkel";
}

void FormTest::tabAndItsShiftRunNothing()
{
    QFETCH(QString, field);
    QFETCH(QString, pending);
    QFETCH(std::vector<Stroke>, strokes);
    QFETCH(QString, focusAfter);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Edit* edit = form.findChild<Edit*>(field);
    edit->setFocus();
    edit->setText(pending);
    const QStringList before = FieldTexts(form);
    for (const Stroke& stroke : strokes)
        Send(stroke);
    QCOMPARE(FocusedField()->objectName(), focusAfter);
    QCOMPARE(FieldTexts(form), before);
    QCOMPARE(BitsOf(form.GehrungsWinkelWert), BitsOf(45.0));
    QCOMPARE(BitsOf(form.GehrungsWinkelGueltig), BitsOf(45.0));
    QVERIFY(fixture.boxes().seen.empty());
}

void FormTest::keyDownWhenTheWindowLostTheFocusRunsNothing()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    form.EditFriesbreite->setFocus();
    form.EditFriesbreite->setText(QString()); // its reaction would write "0"
    // Alt goes down in the field, then another window takes the focus; Alt comes up there.
    Send(Down(Qt::Key_Alt, Qt::AltModifier));
    QVERIFY(AnotherWindowActiveAndBack(form));
    QCOMPARE(QApplication::focusWidget(), form.EditFriesbreite);
    // A release of Alt without a press here: nothing runs.
    Send(Up(Qt::Key_Alt));
    QCOMPARE(form.EditFriesbreite->text(), QString());
    QCOMPARE(form.EditLaengendifferenz->text(), QStringLiteral("40,0"));
    QVERIFY(fixture.boxes().seen.empty());
    // Alt pressed and released here again counts as usual.
    Send(Down(Qt::Key_Alt, Qt::AltModifier));
    Send(Up(Qt::Key_Alt));
    QCOMPARE(form.EditFriesbreite->text(), QStringLiteral("0"));
    QCOMPARE(form.EditLaengendifferenz->text(), QStringLiteral("0,0"));
}

void FormTest::characterBeyondTheBasicPlaneBeforeTheCaret()
{
    // The toolkit counts the emoji as two UTF-16 units; the field operations, like the calculator
    // and its fields in memory, count it as one character.
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Edit* miter = form.EditGehrungsWinkel; // has the focus, "45.00" all selected
    const QString emoji = QString::fromUtf8("🙂");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, emoji);
    QApplication::sendEvent(miter, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, emoji);
    QApplication::sendEvent(miter, &release);
    TapKey(Qt::Key_6);
    TapKey(Qt::Key_0);
    // The miter reaction put the caret back after the "0": not one place further on.
    QCOMPARE(miter->text(), emoji + QStringLiteral("60"));
    QCOMPARE(miter->cursorPosition(), 4);
    QCOMPARE(miter->fieldCaret(), 3);
    QCOMPARE(miter->fieldCaret(), CharacterCount(miter->fieldText()));
    TapKey(Qt::Key_Left);
    TapKey(Qt::Key_Left);
    QCOMPARE(miter->fieldCaret(), 1); // just behind the emoji
    QCOMPARE(miter->cursorPosition(), 2);

    // The same operations on the same text in memory select the same characters.
    InMemoryFields memory;
    memory.Type(FieldId::GehrungsWinkel, miter->fieldText());
    struct Step {
        int caret;
        int count;
        const char* selected;
    };
    const Step steps[] = { { 1, 1, "6" }, { 0, 1, "🙂" }, { 0, 2, "🙂6" }, { 2, 5, "0" }, { 3, 1, "" } };
    for (const Step& step : steps) {
        miter->setFieldCaret(step.caret);
        miter->selectFieldChars(step.count);
        memory.SetFieldCaret(FieldId::GehrungsWinkel, step.caret);
        memory.SelectFieldChars(FieldId::GehrungsWinkel, step.count);
        const FieldState& state = memory.State(FieldId::GehrungsWinkel);
        QCOMPARE(miter->selectedText(), QString::fromUtf8(step.selected));
        QCOMPARE(miter->fieldCaret(), state.selStart);
        QCOMPARE(
            Edit::CharacterIndex(miter->text(), miter->cursorPosition()), state.selStart + state.selLength);
    }
}

void FormTest::keyThatClosedTheErrorBoxRunsNothing_data()
{
    QTest::addColumn<int>("closeBy");
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(MessageBoxCatcher::CloseBy::EscapeKey) << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(MessageBoxCatcher::CloseBy::EnterKey) << int(Qt::Key_Return);
}

void FormTest::keyThatClosedTheErrorBoxRunsNothing()
{
    QFETCH(int, closeBy);
    QFETCH(int, key);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    form.EditFriesbreite->setFocus();
    MessageBoxCatcher& catcher = fixture.boxes();
    catcher.setCloseBy(MessageBoxCatcher::CloseBy(closeBy));
    TypeText(QStringLiteral("x"));
    QCOMPARE(catcher.seen.size(), std::size_t(1));
    WaitUntil([&] { return QApplication::focusWidget() == static_cast<QWidget*>(form.EditFriesbreite); });
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.EditFriesbreite));
    // The key that closed the box comes up in the field.
    ReleaseKey(Qt::Key(key));
    QCOMPARE(catcher.seen.size(), std::size_t(1)); // no second box from the field's reaction
    QVERIFY(fixture.application().terminateCalls.empty());
    QCOMPARE(form.EditFriesbreite->text(), QStringLiteral("x"));
}

void FormTest::keyPressedElsewhereRunsNothing()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    // The key went down while another program had the focus, and comes up here.
    ReleaseKey(Qt::Key_Escape);
    form.EditGehrungsWinkel->setText(QStringLiteral("60"));
    ReleaseKey(Qt::Key_6);
    QVERIFY(fixture.application().terminateCalls.empty());
    QCOMPARE(form.EditEckWinkel->text(), QStringLiteral("90,0"));
}

namespace {

// One key event in the miter field, with the scan code of the physical key (0: none, as in events
// a program makes up).
struct KeyStroke {
    QEvent::Type type;
    Qt::Key key;
    quint32 scanCode;
    const char* text;
    bool reacts; // for a release: whether the miter field's reaction runs
};

void Send(QWidget* to, QEvent::Type type, Qt::Key key, quint32 scanCode, const char* text)
{
    // "$" is typed with Shift held.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Dollar ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString::fromLatin1(text));
    QApplication::sendEvent(to, &event);
}

// On a German or US keyboard "$" is Shift+4, scan code 13 under X11; the keypad's 4 is 83.
constexpr quint32 kScanCode4 = 13;
constexpr quint32 kScanCodeKeypad4 = 83;

} // namespace

Q_DECLARE_METATYPE(std::vector<KeyStroke>)

void FormTest::keysAreKnownByTheirScanCode_data()
{
    QTest::addColumn<std::vector<KeyStroke>>("strokes");
    constexpr QEvent::Type down = QEvent::KeyPress;
    constexpr QEvent::Type up = QEvent::KeyRelease;
    // Shift comes up first, so the key that went down as "$" comes up as "4": one key, which
    // counts once, and is not down any more afterwards.
    QTest::newRow("$ comes up as 4") << std::vector<KeyStroke> {
        { down, Qt::Key_Dollar, kScanCode4, "$", false },
        { up, Qt::Key_4, kScanCode4, "4", true },
        { up, Qt::Key_Dollar, kScanCode4, "$", false },
    };
    // The same character from another key: that key went down elsewhere.
    QTest::newRow("the keypad's 4 is another key") << std::vector<KeyStroke> {
        { down, Qt::Key_4, kScanCode4, "4", false },
        { up, Qt::Key_4, kScanCodeKeypad4, "4", false },
        { up, Qt::Key_4, kScanCode4, "4", true },
    };
    QTest::newRow("without scan codes the key tells") << std::vector<KeyStroke> {
        { down, Qt::Key_4, 0, "4", false },
        { up, Qt::Key_4, 0, "4", true },
        { up, Qt::Key_4, 0, "4", false },
    };
}

void FormTest::keysAreKnownByTheirScanCode()
{
    QFETCH(std::vector<KeyStroke>, strokes);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Edit* miter = form.EditGehrungsWinkel;
    for (const KeyStroke& k : strokes) {
        // The miter field's reaction writes "-" into the corner count.
        form.EditEckenanzahl->setText(QStringLiteral("4"));
        Send(miter, k.type, k.key, k.scanCode, k.text);
        if (k.type == QEvent::KeyRelease)
            QVERIFY2((form.EditEckenanzahl->text() == QStringLiteral("-")) == k.reacts,
                qPrintable(QStringLiteral("release of %1 (scan code %2): corner count \"%3\"")
                               .arg(QString::fromLatin1(k.text))
                               .arg(k.scanCode)
                               .arg(form.EditEckenanzahl->text())));
    }
    QVERIFY(fixture.boxes().seen.empty());
}

void FormTest::escapeAtTheWindowWhenNoFieldHasTheFocus()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    // A key in the field first. The window's own key events below are made where the field's
    // were, in the same place in memory; that must not make them look like the field's.
    Send(form.EditGehrungsWinkel, QEvent::KeyPress, Qt::Key_5, 0, "5");
    Send(form.EditGehrungsWinkel, QEvent::KeyRelease, Qt::Key_5, 0, "5");
    QCOMPARE(form.EditEckenanzahl->text(), QStringLiteral("-"));
    form.EditGehrungsWinkel->clearFocus();
    QVERIFY(QApplication::focusWidget() == nullptr || QApplication::focusWidget() == &form);
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));
    // With no field focused the window system sends keys to the window itself.
    Send(&form, QEvent::KeyPress, Qt::Key_Escape, 0, "\x1b");
    QVERIFY(fixture.application().terminateCalls.empty());
    Send(&form, QEvent::KeyRelease, Qt::Key_Escape, 0, "\x1b");
    QCOMPARE(fixture.application().terminateCalls.size(), std::size_t(1));
    QCOMPARE(FieldTexts(form), (QStringList { "-", "10,0", "5", "457,2", "40,0" }));
}

void FormTest::errorWhileNoWindowIsActiveBelongsToTheWindow()
{
    // While the window system is still giving the window its focus back, a failure's box belongs
    // to the window that was active last, and the focus returns to its field afterwards.
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    form.EditFriesbreite->setFocus();
    // No window active, as between the window system's notices; the toolkit has no other call
    // that takes the activation away without a second window, and marks this one for removal.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(nullptr);
    QT_WARNING_POP
    QVERIFY(QApplication::activeWindow() == nullptr);
    Send(form.EditFriesbreite, QEvent::KeyPress, Qt::Key_X, 0, "x");
    Send(form.EditFriesbreite, QEvent::KeyRelease, Qt::Key_X, 0, "x");
    const std::vector<MessageBoxCatcher::Seen>& seen = fixture.boxes().seen;
    QCOMPARE(seen.size(), std::size_t(1));
    QCOMPARE(seen[0].text, QString::fromUtf8("'x' ist kein gültiger Gleitkommawert."));
    QCOMPARE(seen[0].owner, static_cast<const QWidget*>(&form));
    WaitUntil([&] { return QApplication::activeWindow() == static_cast<QWidget*>(&form); });
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));
    QCOMPARE(QApplication::focusWidget(), form.EditFriesbreite);
}

namespace {

// What a window shows: the five fields, the miter angle and its fallback, the sketch and the
// error boxes that came.
struct Shown {
    QStringList texts;
    double miter;
    double fallback;
    QImage sketch;
    QStringList boxes;
};

Shown ShownBy(Form1Fixture& fixture)
{
    TForm1& form = fixture.form();
    return { FieldTexts(form), form.GehrungsWinkelWert, form.GehrungsWinkelGueltig,
        form.Imagegehrung->picture(), fixture.boxes().texts() };
}

// Runs a look at the window as each message box opens, while the box is open.
class BoxWatcher : public QObject {
public:
    explicit BoxWatcher(std::function<void()> look)
        : m_look(std::move(look))
    {
        qApp->installEventFilter(this);
    }
    ~BoxWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
            m_look();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_look;
};

// The field entered with the mouse, its text put in by the program (no reaction), and a selection
// of selLength characters from selStart (-1: the caret behind the text, nothing selected).
Edit* Prepare(TForm1& form, const QString& field, const QString& before, int selStart, int selLength)
{
    Edit* edit = form.findChild<Edit*>(field);
    edit->setFocus(Qt::MouseFocusReason);
    edit->setText(before);
    if (selStart < 0)
        edit->setCursorPosition(int(before.size()));
    else
        edit->setSelection(selStart, selLength);
    return edit;
}

} // namespace

void FormTest::textPutInWithoutAKey_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before"); // put in by the program, without a reaction
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys"); // typed instead, to the same end ("\b": Backspace); empty: none do
    QTest::addColumn<QStringList>("texts"); // the five fields afterwards
    QTest::addColumn<double>("miter");
    QTest::addColumn<QStringList>("boxes");
    const auto row = [](const char* name, NonKeyEdit way, const char* field, const QString& before,
                         int selStart, int selLength, const QString& text, const QString& keys,
                         const QStringList& texts, double miter, const QStringList& boxes = {}) {
        QTest::newRow(name) << int(way) << QString::fromLatin1(field) << before << selStart << selLength
                            << text << keys << texts << miter << boxes;
    };
    const QStringList eight { "8", "135,0", "67,50", "16,6", "40,0" };
    row("commit: 8 into the emptied corner count", NonKeyEdit::Commit, "EditEckenanzahl", "", -1, 0, "8", "8",
        eight, 67.5);
    row("drop: 8 into the emptied corner count", NonKeyEdit::Drop, "EditEckenanzahl", "", -1, 0, "8", "8",
        eight, 67.5);
    row("menu paste: 8 into the emptied corner count", NonKeyEdit::MenuPaste, "EditEckenanzahl", "", -1, 0,
        "8", "8", eight, 67.5);
    row("middle button: 8 into the emptied corner count", NonKeyEdit::MiddleButton, "EditEckenanzahl", "", -1,
        0, "8", "8", eight, 67.5);
    const QStringList width { "4", "90,0", "45.00", "25,5", "025,5" };
    row("drop: 25,5 behind the frieze width's 0", NonKeyEdit::Drop, "EditFriesbreite", "0", -1, 0, "25,5",
        "25,5", width, 45.0);
    row("middle button: 25,5 behind the frieze width's 0", NonKeyEdit::MiddleButton, "EditFriesbreite", "0",
        -1, 0, "25,5", "25,5", width, 45.0);
    // The input method's commit replaces the selection, as a key would; the count's reaction puts
    // the square back for what is no whole number.
    row("commit: \xC2\xB4"
        "6 from an input method over the selected count",
        NonKeyEdit::Commit, "EditEckenanzahl", "4", 0, 1,
        QString::fromUtf8("\xC2\xB4"
                          "6"),
        "", { "4", "90,0", "45,00", "40,0", "40,0" }, 45.0);
    // A reaction that rewrites the very field the text went into.
    const QStringList cornerAngle { "-", "22.5", " 11.25", "201,1", "40,0" };
    row("commit: 22,5 into the emptied corner angle", NonKeyEdit::Commit, "EditEckWinkel", "", -1, 0, "22,5",
        "22,5", cornerAngle, 11.25);
    row("drop: 22,5 into the emptied corner angle", NonKeyEdit::Drop, "EditEckWinkel", "", -1, 0, "22,5",
        "22,5", cornerAngle, 11.25);
    // A text that is no number: one reaction, so one box.
    const QString superscript = QString::fromUtf8("2\xE2\x81\xB5");
    row("commit: dead key ^ and 5 behind the frieze width's 2", NonKeyEdit::Commit, "EditFriesbreite", "2",
        -1, 0, QString::fromUtf8("\xE2\x81\xB5"), QString::fromUtf8("\xE2\x81\xB5"),
        { "4", "90,0", "45.00", "40,0", superscript }, 45.0,
        { QString::fromUtf8("'2\xE2\x81\xB5' ist kein g\xC3\xBCltiger Gleitkommawert.") });
    row("commit: compose 1 2 behind the frieze width's 2", NonKeyEdit::Commit, "EditFriesbreite", "2", -1, 0,
        QString::fromUtf8("\xC2\xBD"), QString::fromUtf8("\xC2\xBD"),
        { "4", "90,0", "45.00", "40,0", QString::fromUtf8("2\xC2\xBD") }, 45.0,
        { QString::fromUtf8("'2\xC2\xBD' ist kein g\xC3\xBCltiger Gleitkommawert.") });
    row("menu paste: x over the whole frieze width", NonKeyEdit::MenuPaste, "EditFriesbreite", "40,0", 0, 4,
        "x", "x", { "4", "90,0", "45.00", "40,0", "x" }, 45.0,
        { QString::fromUtf8("'x' ist kein g\xC3\xBCltiger Gleitkommawert.") });
    row("menu cut: the 2 of 24 corners", NonKeyEdit::MenuCut, "EditEckenanzahl", "24", 0, 1, "", "\b",
        { "4", "90,0", "45,00", "40,0", "40,0" }, 45.0);
    row("menu delete: the whole frieze width", NonKeyEdit::MenuDelete, "EditFriesbreite", "40,0", 0, 4, "",
        "\b", { "4", "90,0", "45.00", "0,0", "0" }, 45.0);
}

void FormTest::textPutInWithoutAKey()
{
    QFETCH(int, way);
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, text);
    QFETCH(QString, keys);
    QFETCH(QStringList, texts);
    QFETCH(double, miter);
    QFETCH(QStringList, boxes);
    if (NonKeyEdit(way) == NonKeyEdit::MiddleButton && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("this window system keeps no selection to paste with the middle button");

    Shown put;
    {
        Form1Fixture fixture;
        Edit* edit = Prepare(fixture.form(), field, before, selStart, selLength);
        EditWithoutKey(edit, NonKeyEdit(way), text);
        put = ShownBy(fixture);
    }
    QCOMPARE(put.texts, texts);
    QCOMPARE(BitsOf(put.miter), BitsOf(miter));
    QCOMPARE(put.sketch, ExpectedSketch(put.sketch.size(), miter));
    QCOMPARE(put.boxes, boxes); // one reaction: a box for a text that is no number, and only one

    if (keys.isEmpty())
        return;
    // Typed key by key from the same start, the window ends the same.
    Shown typed;
    {
        Form1Fixture fixture;
        Prepare(fixture.form(), field, before, selStart, selLength);
        for (const QChar c : keys) {
            if (c == QLatin1Char('\b'))
                TapKey(Qt::Key_Backspace);
            else
                TypeCharacters(QString(c));
        }
        typed = ShownBy(fixture);
    }
    QCOMPARE(put.texts, typed.texts);
    QCOMPARE(BitsOf(put.miter), BitsOf(typed.miter));
    QCOMPARE(BitsOf(put.fallback), BitsOf(typed.fallback));
    QCOMPARE(put.sketch, typed.sketch);
    QCOMPARE(put.boxes, typed.boxes);
}

void FormTest::deadKeysCommitWhileTheirReleasesFindNoPress_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("boxes");
    // The input context swallows the presses of ^ and of the digit and commits the character; the
    // releases of both keys still come to the field.
    QTest::newRow("frieze width 2, ^, 5")
        << "EditFriesbreite"
        << "2" << QString::fromUtf8("\xE2\x81\xB5")
        << QStringList { "4", "90,0", "45.00", "40,0", QString::fromUtf8("2\xE2\x81\xB5") }
        << QStringList { QString::fromUtf8("'2\xE2\x81\xB5' ist kein g\xC3\xBCltiger Gleitkommawert.") };
    // "1²" is no whole number: the square again, its "4" selected.
    QTest::newRow("corner count 1, ^, 2")
        << "EditEckenanzahl"
        << "1" << QString::fromUtf8("\xC2\xB2") << QStringList { "4", "90,0", "45,00", "40,0", "40,0" }
        << QStringList {};
}

void FormTest::deadKeysCommitWhileTheirReleasesFindNoPress()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, committed);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, boxes);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Edit* edit = Prepare(form, field, before, -1, 0);
    EditWithoutKey(edit, NonKeyEdit::Commit, committed);
    QCOMPARE(FieldTexts(form), texts);
    const std::size_t boxesAfterTheCommit = fixture.boxes().seen.size();
    // The digit's release, then the dead key's, in the field that has the focus again after any
    // box: neither went down here.
    WaitUntil([&] { return QApplication::focusWidget() == static_cast<QWidget*>(edit); });
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
    QKeyEvent digit(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(edit, &digit);
    QKeyEvent dead(QEvent::KeyRelease, Qt::Key_Dead_Circumflex, Qt::NoModifier, QString());
    QApplication::sendEvent(edit, &dead);
    QCOMPARE(fixture.boxes().seen.size(), boxesAfterTheCommit);
    QCOMPARE(FieldTexts(form), texts);
    QCOMPARE(ShownBy(fixture).boxes, boxes);
    if (field == QLatin1String("EditEckenanzahl"))
        QCOMPARE(form.EditEckenanzahl->selectedText(), QStringLiteral("4"));
}

void FormTest::keyRepeatingFromElsewhereReactsToEachChange()
{
    // The x went down while another program had the keyboard; held, its repeats type into the
    // frieze width here. No release of it will react, so each change reacts at once.
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Prepare(form, QStringLiteral("EditFriesbreite"), QStringLiteral("2"), -1, 0);
    for (int i = 0; i < 2; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true);
        QApplication::sendEvent(form.EditFriesbreite, &repeat);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(form.EditFriesbreite, &release);
    QCOMPARE(form.EditFriesbreite->text(), QStringLiteral("2xx"));
    QCOMPARE(ShownBy(fixture).boxes,
        (QStringList { QString::fromUtf8("'2x' ist kein g\xC3\xBCltiger Gleitkommawert."),
            QString::fromUtf8("'2xx' ist kein g\xC3\xBCltiger Gleitkommawert.") }));
}

void FormTest::keyEditsStillReactAtTheReleaseOnly()
{
    // A key's own change waits for its release, held or not, repeated or not; so does Ctrl+V's
    // paste, whose V and Ctrl each react as they come up.
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Prepare(form, QStringLiteral("EditFriesbreite"), QStringLiteral("2"), -1, 0);
    PressKey(Qt::Key_X);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true);
    QApplication::sendEvent(form.EditFriesbreite, &repeat);
    QVERIFY(fixture.boxes().seen.empty());
    ReleaseKey(Qt::Key_X);
    QCOMPARE(ShownBy(fixture).boxes,
        (QStringList { QString::fromUtf8("'2xx' ist kein g\xC3\xBCltiger Gleitkommawert.") }));

    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    form.EditFriesbreite->selectAll();
    PressKey(Qt::Key_Control, Qt::ControlModifier);
    PressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.EditFriesbreite->text(), QStringLiteral("5"));
    QCOMPARE(form.EditLaengendifferenz->text(), QStringLiteral("40,0")); // not yet
    ReleaseKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.EditLaengendifferenz->text(), QStringLiteral("5,0"));
    ReleaseKey(Qt::Key_Control);
    QCOMPARE(fixture.boxes().seen.size(), std::size_t(1));
}

void FormTest::textWithoutAKeyWaitsForTheOpenBox()
{
    // An assistive tool writes "x" into the frieze width; its reaction waits for the event to
    // return. In the same turn a key comes up in the corner angle, whose "1e400" lies beyond the
    // double range: that reaction's box opens first, and the width's reaction waits until it has
    // closed, then shows its own. One box at a time, never one over the other.
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Prepare(form, QStringLiteral("EditEckWinkel"), QStringLiteral("1e400"), -1, 0);
    form.EditFriesbreite->changeTextAsUser(QStringLiteral("x"));
    TapKey(Qt::Key_End);
    WaitUntil([&] { return fixture.boxes().seen.size() > 1; });
    QCOMPARE(ShownBy(fixture).boxes,
        (QStringList { QString::fromUtf8("Gleitkomma\xC3\xBC"
                                         "berlauf."),
            QString::fromUtf8("'x' ist kein g\xC3\xBCltiger Gleitkommawert.") }));
    for (const MessageBoxCatcher::Seen& box : fixture.boxes().seen)
        QCOMPARE(box.othersOpen, 0);
}

void FormTest::keyHeldThroughATextPutInReactsOnce_data()
{
    // The context menu takes the keyboard as it opens, and with it the held key's release: that
    // case is heldKeyWhoseReleaseGoesElsewhereStillReacts's.
    QTest::addColumn<int>("way");
    QTest::newRow("drop") << int(NonKeyEdit::Drop);
    QTest::newRow("input method's commit") << int(NonKeyEdit::Commit);
}

void FormTest::keyHeldThroughATextPutInReactsOnce()
{
    // The x is held while a text comes in without a key: the text reacts as soon as its event has
    // returned, and that reaction answers the x's change too. The error box it brings takes the
    // x's release, and with nothing left to answer the box does not come again; the x coming up
    // afterwards runs nothing.
    QFETCH(int, way);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Edit* edit = Prepare(form, QStringLiteral("EditFriesbreite"), QStringLiteral("2"), -1, 0);
    PressKey(Qt::Key_X);
    QVERIFY(fixture.boxes().seen.empty());
    EditWithoutKey(edit, NonKeyEdit(way), QStringLiteral("5"));
    const QString box = QString::fromUtf8("'2x5' ist kein g\xC3\xBCltiger Gleitkommawert.");
    WaitUntil([&] { return !fixture.boxes().seen.empty() && QApplication::focusWidget() == edit; });
    QCOMPARE(ShownBy(fixture).boxes, (QStringList { box }));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
    ReleaseKey(Qt::Key_X);
    QTest::qWait(20);
    QCOMPARE(ShownBy(fixture).boxes, (QStringList { box }));
    QCOMPARE(form.EditFriesbreite->text(), QStringLiteral("2x5"));
}

void FormTest::rolloverResetKeepsItsSelectionUnderTheErrorBox()
{
    // Tab Tab Tab 2 4, "." down, Shift+Tab rolling over it: the "." comes up with the focus in the
    // frieze width and puts the count back to a selected "4". An x there opens the error box; while
    // it is open, an assistive tool still reads the count's selection, and no other field changed.
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    TapKey(Qt::Key_Tab);
    TapKey(Qt::Key_Tab);
    TapKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.EditEckenanzahl);
    TapKey(Qt::Key_2);
    TapKey(Qt::Key_4);
    Send(Down(Qt::Key_Period));
    Send(Down(Qt::Key_Shift, Qt::ShiftModifier));
    Send(Down(Qt::Key_Tab, Qt::ShiftModifier));
    QCOMPARE(QApplication::focusWidget(), form.EditFriesbreite);
    Send(Up(Qt::Key_Period, Qt::ShiftModifier));
    Send(Up(Qt::Key_Tab, Qt::ShiftModifier));
    Send(Up(Qt::Key_Shift));
    const QStringList reset { "4", "90,0", "45,00", "40,0", "40,0" };
    QCOMPARE(FieldTexts(form), reset);
    QCOMPARE(form.EditEckenanzahl->selectedText(), QStringLiteral("4"));

    struct WhileOpen {
        int start = -1;
        int end = -1;
        QStringList texts;
    } whileOpen;
    QAccessibleInterface* count = QAccessible::queryAccessibleInterface(form.EditEckenanzahl);
    QVERIFY(count && count->textInterface());
    BoxWatcher watcher([&] {
        count->textInterface()->selection(0, &whileOpen.start, &whileOpen.end);
        whileOpen.texts = FieldTexts(form);
    });
    TapKey(Qt::Key_X);
    QCOMPARE(fixture.boxes().seen.size(), std::size_t(1));
    QCOMPARE(whileOpen.start, 0);
    QCOMPARE(whileOpen.end, 1);
    QStringList withX = reset;
    withX[4] = QStringLiteral("x");
    QCOMPARE(whileOpen.texts, withX);
    WaitUntil([&] { return QApplication::focusWidget() == static_cast<QWidget*>(form.EditFriesbreite); });
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.EditFriesbreite));
    QCOMPARE(FieldTexts(form), withX);
    QCOMPARE(form.EditEckenanzahl->selectedText(), QStringLiteral("4"));
}

void FormTest::textSetAsTheUsersOwnReactsOnce_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("texts"); // the five fields once the reaction has run
    QTest::addColumn<int>("caret"); // in the field written, afterwards
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("corner count 6") << "EditEckenanzahl"
                                    << "6" << QStringList { "6", "120,0", "60,00", "23,1", "40,0" } << 1
                                    << QStringList {};
    // The reaction rewrites the very field that was written: its caret goes back where it was.
    QTest::newRow("corner angle 22,5")
        << "EditEckWinkel"
        << "22,5" << QStringList { "-", "22.5", " 11.25", "201,1", "40,0" } << 4 << QStringList {};
    QTest::newRow("frieze width x: one box")
        << "EditFriesbreite"
        << "x" << QStringList { "4", "90,0", "45.00", "40,0", "x" } << 1
        << QStringList { QString::fromUtf8("'x' ist kein g\xC3\xBCltiger Gleitkommawert.") };
}

void FormTest::textSetAsTheUsersOwnReactsOnce()
{
    // What an assistive tool's "set the contents" does: the text as the user's own edit without a
    // key. The reaction runs once the caller is done, not inside its call.
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, texts);
    QFETCH(int, caret);
    QFETCH(QStringList, boxes);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Edit* edit = form.findChild<Edit*>(field);
    const QStringList before = FieldTexts(form);
    edit->changeTextAsUser(text);
    QStringList written = before;
    written[int(form.findChildren<Edit*>().indexOf(edit))] = text;
    QCOMPARE(FieldTexts(form), written);
    QCOMPARE(edit->cursorPosition(), int(text.size()));
    WaitUntil([&] { return FieldTexts(form) == texts; });
    QCOMPARE(FieldTexts(form), texts);
    QTest::qWait(20); // and nothing more comes
    QCOMPARE(FieldTexts(form), texts);
    QCOMPARE(ShownBy(fixture).boxes, boxes);
    QCOMPARE(edit->cursorPosition(), caret);
}

namespace {

// Where the release of a held key goes instead of the field it went down in.
enum class LostTo { AnotherWindow, ContextMenu };

} // namespace

void FormTest::heldKeyWhoseReleaseGoesElsewhereStillReacts_data()
{
    QTest::addColumn<int>("tabs"); // from the miter field, to the field the key goes down in
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("lostTo");
    QTest::addColumn<bool>("comesBack"); // the release comes to the field after all, once back
    QTest::addColumn<QStringList>("texts");
    const QStringList six { "6", "120,0", "60,00", "23,1", "40,0" };
    QTest::newRow("6 in the count, released in another program")
        << 3 << int(Qt::Key_6) << int(LostTo::AnotherWindow) << false << six;
    QTest::newRow("6 in the count, another program, released back here")
        << 3 << int(Qt::Key_6) << int(LostTo::AnotherWindow) << true << six;
    QTest::newRow("6 in the count, released over its context menu")
        << 3 << int(Qt::Key_6) << int(LostTo::ContextMenu) << false << six;
    QTest::newRow("6 in the count, its context menu, released back here")
        << 3 << int(Qt::Key_6) << int(LostTo::ContextMenu) << true << six;
    QTest::newRow("5 in the width, released in another program")
        << 2 << int(Qt::Key_5) << int(LostTo::AnotherWindow) << false
        << QStringList { "4", "90,0", "45.00", "5,0", "5" };
}

void FormTest::heldKeyWhoseReleaseGoesElsewhereStillReacts()
{
    // The key goes down in a field, over its selected text; then the window loses the keyboard
    // before the key comes up: to another program, or to the field's context menu, which takes the
    // release. Back in the window, the field shows the results of its text, once.
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(int, lostTo);
    QFETCH(bool, comesBack);
    QFETCH(QStringList, texts);
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    for (int i = 0; i < tabs; ++i)
        TapKey(Qt::Key_Tab);
    Edit* field = FocusedField();
    QVERIFY(field);
    PressKey(Qt::Key(key));
    if (LostTo(lostTo) == LostTo::AnotherWindow) {
        // The release goes to the other program.
        QVERIFY(AnotherWindowActiveAndBack(form));
    } else {
        QMenu* menu = OpenContextMenu(field);
        QVERIFY(menu);
        if (!comesBack)
            QTest::keyRelease(menu, Qt::Key(key));
        menu->close();
        // The offscreen platform leaves no window active once the menu has closed.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    WaitUntil([&] {
        return QApplication::focusWidget() == static_cast<QWidget*>(field) && FieldTexts(form) == texts;
    });
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    QCOMPARE(FieldTexts(form), texts);
    if (comesBack) {
        // A text put in by the program, which runs nothing: had the release run the reaction, the
        // results would follow it.
        field->setText(QStringLiteral("8"));
        QStringList written = texts;
        written[int(form.findChildren<Edit*>().indexOf(field))] = QStringLiteral("8");
        ReleaseKey(Qt::Key(key));
        QTest::qWait(20);
        QCOMPARE(FieldTexts(form), written);
    }
    QVERIFY(fixture.boxes().seen.empty());
}

void FormTest::errorBoxOpensAfterTheEditingEventHasReturned_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("drop") << int(NonKeyEdit::Drop);
    QTest::newRow("middle button") << int(NonKeyEdit::MiddleButton);
    QTest::newRow("input method") << int(NonKeyEdit::Commit);
}

void FormTest::errorBoxOpensAfterTheEditingEventHasReturned()
{
    // A text that is no number put into the width without a key: the toolkit's event that put it
    // in (the drop, which another program's drag waits for, the click, the commit) has returned
    // before the error box opens.
    QFETCH(int, way);
    if (NonKeyEdit(way) == NonKeyEdit::MiddleButton && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("this window system keeps no selection to paste with the middle button");
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    Edit* width = Prepare(form, QStringLiteral("EditFriesbreite"), QStringLiteral("2"), -1, 0);
    bool returned = false;
    std::vector<bool> returnedAsTheBoxOpened;
    BoxWatcher watcher([&] { returnedAsTheBoxOpened.push_back(returned); });
    QMimeData data;
    data.setText(QStringLiteral("x"));
    const QPoint at = BehindTheText(width);
    switch (NonKeyEdit(way)) {
    case NonKeyEdit::Drop: {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(width, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(width, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(width, &drop);
        break;
    }
    case NonKeyEdit::MiddleButton:
        QGuiApplication::clipboard()->setText(QStringLiteral("x"), QClipboard::Selection);
        QTest::mouseClick(width, Qt::MiddleButton, Qt::NoModifier, at);
        break;
    default: {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("x"));
        QApplication::sendEvent(width, &commit);
        break;
    }
    }
    returned = true;
    QCOMPARE(width->text(), QStringLiteral("2x"));
    WaitUntil([&] { return !returnedAsTheBoxOpened.empty(); });
    QCOMPARE(returnedAsTheBoxOpened.size(), std::size_t(1));
    QVERIFY(returnedAsTheBoxOpened[0]);
    QCOMPARE(ShownBy(fixture).boxes,
        QStringList { QString::fromUtf8("'2x' ist kein g\xC3\xBCltiger Gleitkommawert.") });
}

void FormTest::toolkitTextsFollowTheUsersLanguage_data()
{
    QTest::addColumn<QLocale>("language");
    QTest::addColumn<bool>("german");
    QTest::addColumn<QStringList>("menu"); // the field's context menu, without its shortcuts
    const QStringList english { "&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All" };
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << true
                            << QStringList { QString::fromUtf8("&R\xC3\xBC"
                                                               "ckg\xC3\xA4ngig"),
                                   QString::fromUtf8("Wieder&herstellen"), "&Ausschneiden", "&Kopieren",
                                   QString::fromUtf8("Einf&\xC3\xBC"
                                                     "gen"),
                                   QString::fromUtf8("L\xC3\xB6schen"), "Alles auswählen" };
    QTest::newRow("Austrian German") << QLocale(QLocale::German, QLocale::Austria) << true << QStringList();
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << false << english;
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << false << english;
}

void FormTest::toolkitTextsFollowTheUsersLanguage()
{
    QFETCH(QLocale, language);
    QFETCH(bool, german);
    QFETCH(QStringList, menu);
    const ToolkitTexts texts(language);
    QVERIFY2(texts.german() == german,
        german ? "the toolkit's German translation is missing (qt6-translations-l10n, which "
                 "tools/install-deps.sh installs)"
               : "the toolkit's German translation was loaded for another language");
    Edit field;
    std::unique_ptr<QMenu> standard(field.createStandardContextMenu());
    QStringList shown;
    for (const QAction* action : standard->actions()) {
        if (!action->isSeparator())
            shown << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    if (menu.isEmpty()) // as the German row
        QCOMPARE(shown.value(4),
            QString::fromUtf8("Einf&\xC3\xBC"
                              "gen"));
    else
        QCOMPARE(shown, menu);
}

void FormTest::sketchAfterStartAndAfterAChange()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    const QImage& picture = form.Imagegehrung->picture();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), form.Imagegehrung->size());
    QCOMPARE(picture, ExpectedSketch(form.Imagegehrung->size(), 45.0));
    if (form.Imagegehrung->size() == QSize(640, 320)) {
        QCOMPARE(picture.pixel(320, 310), qRgb(0, 0, 0)); // the outer corner A
        QCOMPARE(picture.pixel(320, 10), qRgb(0, 0, 0)); // E at 45 degrees
    }
    form.EditEckenanzahl->setFocus();
    TypeText(QStringLiteral("6"));
    QCOMPARE(form.Imagegehrung->picture(), ExpectedSketch(form.Imagegehrung->size(), 60.0));
    if (form.Imagegehrung->size() == QSize(640, 320)) {
        QCOMPARE(form.Imagegehrung->picture().pixel(470, 50), qRgb(0, 0, 0)); // E at 60 degrees
        QCOMPARE(form.Imagegehrung->picture().pixel(320, 10), qRgb(255, 255, 255)); // nothing of 45 left
    }
    // What the control paints is the bitmap, from its top-left corner.
    const QImage shown = form.Imagegehrung->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(5, 5), qRgb(255, 255, 255));
}

void FormTest::sketchKeptWhenTheAngleLeavesItsRange()
{
    Form1Fixture fixture;
    TForm1& form = fixture.form();
    TypeText(QStringLiteral("100"));
    QCOMPARE(form.EditLaengendifferenz->text(), QStringLiteral("---"));
    // "1" and "10" were drawn on the way; "100" left the sketch of 10 degrees.
    QCOMPARE(form.Imagegehrung->picture(), ExpectedSketch(form.Imagegehrung->size(), 10.0));
}

QTEST_MAIN(FormTest)
#include "form_test.moc"
