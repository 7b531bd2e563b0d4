#pragma once

namespace tavrelo {

// What a screen-reader user hears of the window beyond the fields themselves: the results of the
// last change, carried by each input field's description (a reader speaks a changed description
// of the field it is in, and the description when the field is entered), and the sketch's
// description with the miter angle it was drawn for. Nothing is written while no assistive
// technology listens: the descriptions are brought up to date when one starts listening, or asks.
class TForm1;

// Each input field describes the fields its key release rewrites, as "Eckwinkel 120,0,
// Gehrungswinkel 60,00, Längendifferenz 23,1". Only a changed description is set again, so a
// reader hears the results when they change and not at every key.
void UpdateSpokenResults(TForm1& form);

// The sketch's description for the miter angle it was just drawn for.
void DescribeSketch(TForm1& form);

} // namespace tavrelo
