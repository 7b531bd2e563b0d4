#include "ui/form_accessibility.h"

#include "calc/calculator.h"
#include "ui/Unit1.h"
#include "ui/platform/accessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <array>
#include <chrono>
#include <initializer_list>
#include <optional>

namespace tavrelo {

namespace {

void SetDescription(QWidget& widget, const QString& description)
{
    if (widget.accessibleDescription() != description)
        widget.setAccessibleDescription(description);
}

QString Describe(std::initializer_list<const Edit*> results)
{
    QString description;
    for (const Edit* field : results) {
        if (!description.isEmpty())
            description += QStringLiteral(", ");
        description += field->accessibleName() + QLatin1Char(' ') + field->text();
    }
    return description;
}

std::array<Edit*, 4> InputFields(TForm1& form)
{
    return { form.EditEckenanzahl, form.EditEckWinkel, form.EditGehrungsWinkel, form.EditFriesbreite };
}

// The results each input field describes: those its reaction rewrites.
QString ResultsOf(const TForm1& form, const QWidget& field)
{
    if (&field == form.EditEckenanzahl)
        return Describe({ form.EditEckWinkel, form.EditGehrungsWinkel, form.EditLaengendifferenz });
    if (&field == form.EditEckWinkel)
        return Describe({ form.EditGehrungsWinkel, form.EditLaengendifferenz });
    if (&field == form.EditGehrungsWinkel)
        return Describe({ form.EditEckWinkel, form.EditLaengendifferenz });
    if (&field == form.EditFriesbreite)
        return Describe({ form.EditLaengendifferenz });
    return field.accessibleDescription();
}

// Every input field's description but that of held, whose change is not reported yet.
void WriteResults(TForm1& form, const Edit* held = nullptr)
{
    for (Edit* field : InputFields(form)) {
        if (field != held)
            SetDescription(*field, ResultsOf(form, *field));
    }
}

void WriteSketch(TForm1& form)
{
    if (const std::optional<double> angle = form.Imagegehrung->drawnAngle()) {
        const std::string text = FormatGehrungsWinkel(*angle);
        SetDescription(*form.Imagegehrung, SketchDescription(QString::fromUtf8(text)));
    }
}

// How long the keys rest before the new results are told: a fast typist's keys follow each other
// more closely, so "120" typed in one go is told once, as 120, and not as 1, 12 and 120.
constexpr std::chrono::milliseconds kRest { 400 };

} // namespace

// A reader speaks a field's description when the focus enters it. New results of the focused
// field are told through the window's announcement (ui/platform/accessible.h: the toolkit's own
// from Qt 6.8 on) once the keys rest, the one way both readers and both toolkits the program runs
// with speak: Qt 6.4 reports a changed description (or name) to the desktop as a reference to the
// object instead of its text, which Orca cannot speak, so a changed description alone is never
// heard there (a11y.orca fails without the announcement: "six corners", "frieze width 25"). Qt 6.8
// reports the text, and Orca speaks a changed description of the field it is in at once, at every
// key and besides the announcement; so the focused field's description is reported changed only
// once the focus has left it, and a reader that asks for it meanwhile gets the present results
// (a11y.orca: the results once, "a fast 120" once).
SpokenResults::SpokenResults(TForm1& form)
    : DescriptionKeeper(form)
    , m_form(form)
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRest);
    QObject::connect(&m_rest, &QTimer::timeout, this, [this] { rested(); });
    QAccessible::installActivationObserver(this);
}

SpokenResults::~SpokenResults()
{
    QAccessible::removeActivationObserver(this);
}

void SpokenResults::accessibilityActiveChanged(bool active)
{
    if (!active)
        return;
    bringUpToDate();
    startListening();
}

void SpokenResults::bringUpToDate()
{
    if (m_form.EditEckenanzahl == nullptr)
        return; // the window is still making its controls
    WriteResults(m_form);
    WriteSketch(m_form);
}

QString SpokenResults::describe(const QWidget& control)
{
    if (m_form.EditEckenanzahl == nullptr)
        return control.accessibleDescription();
    return ResultsOf(m_form, control);
}

void SpokenResults::changed()
{
    if (!QAccessible::isActive())
        return;
    startListening();
    WriteResults(m_form, fieldBeingRead());
    WriteSketch(m_form);
    m_rest.start();
}

void SpokenResults::sketchDrawn()
{
    if (QAccessible::isActive())
        WriteSketch(m_form);
}

bool SpokenResults::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        // The next key is on its way: the rest starts again at its release.
        m_rest.stop();
    } else if (event->type() == QEvent::FocusIn) {
        // Whatever took the focus there (Tab, a click, the window coming back from the error box
        // or another program), the reader reads the field afresh.
        heardOnEntering(qobject_cast<Edit*>(watched));
    } else if (event->type() == QEvent::FocusOut) {
        // Once the focus is elsewhere, the field's changed description is reported.
        QTimer::singleShot(0, this, [this] { WriteResults(m_form, fieldBeingRead()); });
    }
    return DescriptionKeeper::eventFilter(watched, event);
}

// The announcement, and what tells the rest of the keys and the focus entering a field, are made
// once a reader listens; the reader reads the focused field then.
void SpokenResults::startListening()
{
    if (m_announcement)
        return;
    m_announcement = new Announcement(&m_form);
    for (Edit* field : InputFields(m_form))
        field->installEventFilter(this);
    heardOnEntering(focusedInputField());
}

void SpokenResults::heardOnEntering(Edit* field)
{
    m_heardField = field;
    m_heard = field ? describe(*field) : QString();
}

void SpokenResults::rested()
{
    // Nothing while the error box (or another window) has the focus: when the window has it
    // again, the reader reads the focused field afresh, with its present results.
    Edit* focused = focusedInputField();
    if (focused == nullptr || !m_form.isActiveWindow())
        return;
    const QString results = describe(*focused);
    if (focused == m_heardField && results == m_heard)
        return;
    m_heardField = focused;
    m_heard = results;
    m_announcement->announce(results);
}

Edit* SpokenResults::fieldBeingRead() const
{
    return m_form.isActiveWindow() ? focusedInputField() : nullptr;
}

// The input field that has the focus; none when the result field or no field has it.
Edit* SpokenResults::focusedInputField() const
{
    for (Edit* field : InputFields(m_form)) {
        if (field->hasFocus())
            return field;
    }
    return nullptr;
}

void UpdateSpokenResults(TForm1& form)
{
    form.spokenResults().changed();
}

void DescribeSketch(TForm1& form)
{
    form.spokenResults().sketchDrawn();
}

} // namespace tavrelo
