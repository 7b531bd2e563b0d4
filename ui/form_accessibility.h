#pragma once
// What a screen-reader user hears of the window beyond the fields themselves: the results of the
// last change, carried by each input field's description (a reader speaks it when the field is
// entered) and told once more after the keys rest when a change gave the focused field results its
// reader has not heard, and the sketch's description with the miter angle it was drawn for.
// Nothing is written or told while no assistive technology listens: the descriptions are brought
// up to date when one starts listening, or asks.
#include "ui/platform/accessible.h"

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace tavrelo {

class Edit;
class TForm1;

// The window's spoken results. The window owns them; they keep its controls' descriptions.
class SpokenResults : public DescriptionKeeper, public QAccessible::ActivationObserver {
public:
    // Made with the window, before its controls: nothing is looked at until the first change.
    explicit SpokenResults(TForm1& form);
    ~SpokenResults() override;

    // After a change of the fields. Each input field describes the results its reaction rewrites,
    // as "Eckwinkel 120,0, Gehrungswinkel 60,00, Längendifferenz 23,1" in the corner count; the
    // count is no result (an angle that fits no polygon sets it to "-", and no description says
    // so). Only a changed description is set again. When the keys have rested and the focused input field's
    // results differ from those its reader heard last, they are told, once, with the focus left where it is.
    void changed();
    // After the sketch was drawn: its description names the miter angle it was drawn for.
    void sketchDrawn();

    void bringUpToDate() override;
    QString describe(const QWidget& control) override;
    void accessibilityActiveChanged(bool active) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startListening();
    void heardOnEntering(Edit* field);
    void rested();
    Edit* focusedInputField() const;
    // The input field a reader is in: the focused one while the window has the keyboard.
    Edit* fieldBeingRead() const;

    TForm1& m_form;
    // Made once a reader listens, with the window as its parent.
    QPointer<Announcement> m_announcement;
    QTimer m_rest;
    // What the reader heard last: the results of this field, read as the focus entered it or told
    // after the last rest.
    QPointer<Edit> m_heardField;
    QString m_heard;
};

// The window's spoken results after a change of the fields (SpokenResults::changed), and after
// the sketch was drawn (SpokenResults::sketchDrawn).
void UpdateSpokenResults(TForm1& form);
void DescribeSketch(TForm1& form);

} // namespace tavrelo
