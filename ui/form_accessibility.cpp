#include "ui/form_accessibility.h"

#include "calc/format.h"
#include "ui/Unit1.h"
#include "ui/platform/accessible.h"

#include <initializer_list>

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

} // namespace

void UpdateSpokenResults(TForm1& form)
{
    SetDescription(*form.EditEckenanzahl,
        Describe({ form.EditEckWinkel, form.EditGehrungsWinkel, form.EditLaengendifferenz }));
    SetDescription(*form.EditEckWinkel, Describe({ form.EditGehrungsWinkel, form.EditLaengendifferenz }));
    SetDescription(*form.EditGehrungsWinkel, Describe({ form.EditEckWinkel, form.EditLaengendifferenz }));
    SetDescription(*form.EditFriesbreite, Describe({ form.EditLaengendifferenz }));
}

void DescribeSketch(TForm1& form)
{
    // As the window writes a miter angle it computed: two decimals, the user's separator.
    const std::string angle = FormatFixed(form.GehrungsWinkelWert, 5, 2);
    SetDescription(*form.Imagegehrung,
        SketchDescription(QString::fromUtf8(angle.data(), static_cast<qsizetype>(angle.size()))));
}

} // namespace tavrelo
