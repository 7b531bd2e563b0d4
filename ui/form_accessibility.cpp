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

void WriteResults(TForm1& form)
{
    SetDescription(*form.EditEckenanzahl,
        Describe({ form.EditEckWinkel, form.EditGehrungsWinkel, form.EditLaengendifferenz }));
    SetDescription(*form.EditEckWinkel, Describe({ form.EditGehrungsWinkel, form.EditLaengendifferenz }));
    SetDescription(*form.EditGehrungsWinkel, Describe({ form.EditEckWinkel, form.EditLaengendifferenz }));
    SetDescription(*form.EditFriesbreite, Describe({ form.EditLaengendifferenz }));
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

// The window's descriptions for assistive technology. While one listens they are written as the
// window changes; while none does, nothing is written, and all of them are written when one starts
// listening, or asks without announcing itself.
//
// A reader speaks a field's description when the focus enters it. Qt 6.4 reports a changed
// description (or name) to the desktop as a reference to the object instead of its text, which
// Orca 43 cannot speak; so the new results of the focused field are told through the window's
// announcement, once the keys rest. When Qt reports the text itself, the reader speaks the changed
// description on its own, and the announcement must go, or the results are heard twice.
class SpokenResults : public DescriptionKeeper, public QAccessible::ActivationObserver {
public:
    explicit SpokenResults(TForm1& form)
        : DescriptionKeeper(&form)
        , m_form(form)
    {
        m_rest.setSingleShot(true);
        m_rest.setInterval(kRest);
        QObject::connect(&m_rest, &QTimer::timeout, this, [this] { rested(); });
        QAccessible::installActivationObserver(this);
        if (QAccessible::isActive())
            startListening();
    }
    ~SpokenResults() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override
    {
        if (!active)
            return;
        startListening();
        bringUpToDate();
    }

    void bringUpToDate() override
    {
        WriteResults(m_form);
        WriteSketch(m_form);
    }

    // After a change of the fields: the descriptions follow it, and the focused field's new
    // results are told once the keys rest, if they differ from what its reader heard last.
    void changed()
    {
        Edit* focused = focusedInputField();
        if (!m_waiting || focused != m_heardField) {
            // What the reader heard last of this field: its description before this change, as
            // it read it on entering the field or was told after the last rest.
            m_heardField = focused;
            m_heard = focused ? focused->accessibleDescription() : QString();
        }
        bringUpToDate();
        if (m_windowLeft) {
            // The change went on behind the error box: when the window has the focus again, the
            // reader reads the focused field afresh, with these results.
            m_rest.stop();
            m_waiting = false;
            return;
        }
        m_waiting = true;
        m_rest.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            // The next key is on its way: the rest starts again at its release. A key pressed in
            // a field also tells that the window has the focus.
            m_rest.stop();
            m_windowLeft = false;
        } else if (event->type() == QEvent::WindowDeactivate && watched == &m_form) {
            m_windowLeft = true;
        } else if (event->type() == QEvent::WindowActivate && watched == &m_form) {
            // Back from the error box or another program: the reader reads the focused field
            // afresh, with its present results.
            m_rest.stop();
            m_waiting = false;
        }
        return DescriptionKeeper::eventFilter(watched, event);
    }

private:
    // The announcement, and what tells the rest of the keys, are made once a reader listens.
    void startListening()
    {
        if (m_announcement)
            return;
        m_announcement = new Announcement(&m_form);
        m_form.installEventFilter(this);
        for (Edit* field : InputFields(m_form))
            field->installEventFilter(this);
    }

    void rested()
    {
        m_waiting = false;
        Edit* focused = focusedInputField();
        // Nothing while the error box (or another window) has the focus.
        if (focused == nullptr || focused != m_heardField || !m_form.isActiveWindow())
            return;
        const QString results = focused->accessibleDescription();
        if (results == m_heard)
            return;
        m_heard = results;
        m_announcement->announce(results);
    }

    // The input field that has the focus; none when the result field or no field has it.
    Edit* focusedInputField() const
    {
        for (Edit* field : InputFields(m_form)) {
            if (field->hasFocus())
                return field;
        }
        return nullptr;
    }

    TForm1& m_form;
    QPointer<Announcement> m_announcement;
    QTimer m_rest;
    bool m_waiting = false; // a change waits for the keys to rest
    bool m_windowLeft = false; // another window (the error box) had the focus since the last key
    QPointer<Edit> m_heardField;
    QString m_heard;
};

SpokenResults& SpokenResultsOf(TForm1& form)
{
    // The window's only keeper is this one.
    if (auto* keeper = form.findChild<DescriptionKeeper*>(QString(), Qt::FindDirectChildrenOnly))
        return static_cast<SpokenResults&>(*keeper);
    return *new SpokenResults(form);
}

} // namespace

void UpdateSpokenResults(TForm1& form)
{
    SpokenResults& spoken = SpokenResultsOf(form);
    if (QAccessible::isActive())
        spoken.changed();
}

void DescribeSketch(TForm1& form)
{
    if (QAccessible::isActive())
        WriteSketch(form);
}

} // namespace tavrelo
