#include "ui/form_accessibility.h"

#include "calc/format.h"
#include "ui/Unit1.h"
#include "ui/platform/accessible.h"

#include <QAccessible>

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

void WriteResults(TForm1& form)
{
    SetDescription(*form.EditEckenanzahl,
        Describe({ form.EditEckWinkel, form.EditGehrungsWinkel, form.EditLaengendifferenz }));
    SetDescription(*form.EditEckWinkel, Describe({ form.EditGehrungsWinkel, form.EditLaengendifferenz }));
    SetDescription(*form.EditGehrungsWinkel, Describe({ form.EditEckWinkel, form.EditLaengendifferenz }));
    SetDescription(*form.EditFriesbreite, Describe({ form.EditLaengendifferenz }));
}

void WriteSketch(TForm1& form, double miterAngle)
{
    // As the window writes a miter angle it computed: two decimals, the user's separator.
    const std::string angle = FormatFixed(miterAngle, 5, 2);
    SetDescription(*form.Imagegehrung,
        SketchDescription(QString::fromUtf8(angle.data(), static_cast<qsizetype>(angle.size()))));
}

// The window's descriptions for assistive technology. While one listens they are written as the
// window changes; while none does, only the miter angle of the last sketch is noted, and all of
// them are written when one starts listening, or asks without announcing itself.
class SpokenResults : public DescriptionKeeper, public QAccessible::ActivationObserver {
public:
    explicit SpokenResults(TForm1& form)
        : DescriptionKeeper(&form)
        , m_form(form)
    {
        QAccessible::installActivationObserver(this);
    }
    ~SpokenResults() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            bringUpToDate();
    }

    void bringUpToDate() override
    {
        WriteResults(m_form);
        if (sketchAngle)
            WriteSketch(m_form, *sketchAngle);
    }

    // The miter angle the sketch was drawn for last; none before the first drawing.
    std::optional<double> sketchAngle;

private:
    TForm1& m_form;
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
        spoken.bringUpToDate();
}

void DescribeSketch(TForm1& form)
{
    SpokenResults& spoken = SpokenResultsOf(form);
    spoken.sketchAngle = form.GehrungsWinkelWert;
    if (QAccessible::isActive())
        WriteSketch(form, form.GehrungsWinkelWert);
}

} // namespace tavrelo
