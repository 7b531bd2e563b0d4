#include "form_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace tavrelo {

RecordingApplication::RecordingApplication()
    : Application(QCoreApplication::applicationFilePath())
{
}

void RecordingApplication::terminate()
{
    TerminateCall call;
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        call.focusedFieldText = edit->text();
    if (form)
        call.fieldTexts = FieldTexts(*form);
    terminateCalls.push_back(call);
}

QStringList FieldTexts(const TForm1& form)
{
    return { form.EditEckenanzahl->text(), form.EditEckWinkel->text(), form.EditGehrungsWinkel->text(),
        form.EditLaengendifferenz->text(), form.EditFriesbreite->text() };
}

Form1Fixture::Form1Fixture(int pixelsPerInch, bool waitForActivation)
{
    m_form = std::make_unique<TForm1>(m_application, pixelsPerInch);
    m_application.form = m_form.get();
    m_application.showMainWindow(*m_form);
    if (waitForActivation) {
        m_form->activateWindow();
        if (!QTest::qWaitForWindowActive(m_form.get()))
            qFatal("the main window did not become active");
    }
}

Form1Fixture::~Form1Fixture()
{
    m_application.form = nullptr;
}

namespace {

QWidget* KeyTarget()
{
    // After an error box the window system gives the window its focus back a moment later.
    if (!QApplication::focusWidget())
        (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        qFatal("no widget to send a key to");
    return target;
}

} // namespace

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyPress(KeyTarget(), key, modifiers);
}

void ReleaseKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyRelease(KeyTarget(), key, modifiers);
}

void TapKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    PressKey(key, modifiers);
    ReleaseKey(key, modifiers);
}

void TypeText(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = KeyTarget();
        QTest::keyPress(target, c.toLatin1());
        QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : target, c.toLatin1());
    }
}

MessageBoxCatcher::MessageBoxCatcher(CloseBy closeBy)
    : m_closeBy(closeBy)
{
    qApp->installEventFilter(this);
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool MessageBoxCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            Seen s;
            s.title = box->windowTitle();
            s.text = box->text();
            s.icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                s.buttons.push_back(box->standardButton(b));
            s.modality = box->windowModality();
            s.owner = box->parentWidget();
            s.form1Visible = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("Form1") && w->isVisible())
                    s.form1Visible = true;
            seen.push_back(s);
            // Closing must wait until the box's own modal loop runs.
            QPointer<QMessageBox> guarded(box);
            QTimer::singleShot(0, this, [this, guarded] {
                if (guarded)
                    closeBox(guarded);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void MessageBoxCatcher::closeBox(QMessageBox* box)
{
    switch (m_closeBy) {
    case CloseBy::OkButton:
        box->button(QMessageBox::Ok)->click();
        break;
    case CloseBy::EscapeKey:
        // The press closes the box; its release is left to the test, which sends it where the
        // window system would: to the window that is active again.
        QTest::keyPress(box, Qt::Key_Escape);
        break;
    case CloseBy::EnterKey:
        QTest::keyPress(box, Qt::Key_Return);
        break;
    }
}

} // namespace tavrelo
