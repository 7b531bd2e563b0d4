#pragma once

namespace tavrelo {

// What a screen-reader user hears of the window beyond the fields themselves: the results of the
// last change, carried by each input field's description (a reader speaks it when the field is
// entered) and told once more after the keys rest when a change in the field gave new ones, and the
// sketch's description with the miter angle it was drawn for. Nothing is written or told while no
// assistive technology listens: the descriptions are brought up to date when one starts
// listening, or asks.
class TForm1;

// After a change of the fields. Each input field describes the fields its key release rewrites, as
// "Eckwinkel 120,0, Gehrungswinkel 60,00, Längendifferenz 23,1"; only a changed description is set
// again. When the keys have rested and the focused input field's results differ from those its
// reader heard last, they are told, once, with the focus left where it is.
void UpdateSpokenResults(TForm1& form);

// The sketch's description for the miter angle it was just drawn for.
void DescribeSketch(TForm1& form);

} // namespace tavrelo
