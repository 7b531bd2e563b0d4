#pragma once
// The request handling of tavrelo-replay: one JSON object in, one JSON object out, per line.
//
// Requests (values travel as C hexadecimal floating-point text: extended values as printf's %La
// writes a long double, doubles as %a writes a double, and "inf", "-inf", "nan"):
//   {"sep": ","}                        the user's decimal separator (one character)   -> {"ok":true}
//   {"image": [640, 320]}               size of the sketch in windows created later      -> {"ok":true}
//   {"do": "create"}                    a fresh window: the fields' initial texts, both angles 0,
//                                       then FormCreate; it keeps the image size of this moment
//   {"do": "type", "field": F, "text": T}               F's text becomes T, caret at its end
//   {"do": "select", "field": F, "start": S, "length": L}   the user selects S to S + L
//   {"do": "keyup", "field": F}                         F's reaction runs (none for the result)
//   The window's events, through the window core (core/window_core.h) as the window sends them;
//   K names a key, any text, the same going down and coming up:
//   {"do": "keydown", "key": K, "place": F | "window", "modifier": B, "repeat": B}
//                                                       a key goes down (B optional, false)
//   {"do": "pressdone"}                                 its press is dealt with
//   {"do": "keyup", "key": K, "repeat": B}              a key comes up
//   {"do": "tabmoved"}                                  the press being delivered moved the focus
//   {"do": "edit", "field": F, "text": T}               the user changed F's text to T, caret at
//                                                       its end: by the press being delivered, or
//                                                       without a key (a paste, a drop, ...)
//   {"do": "windowlost"}                                another program took the keyboard
//   {"do": "menuopened"}                                a menu took the keyboard
//   {"do": "due"}                                       the call back the core asked for
//   {"do": "closebox"}                                  the user closes the open error box
//       each answers as the other "do"s, with "ran": [what ran, in order: "FormKeyUp" or a field's
//       name], "endAsked": whether FormKeyUp asked the program to end (for K "Escape"),
//       "callBack": whether the core asked for a "due", "boxOpen": whether the error box is open
//       now, and "error" the failure whose box opened. The box stays open until "closebox", as a
//       window's box stays until the user closes it: no reaction runs meanwhile, and keys going
//       down go down in the box. "create" opens it too when the start values fail.
//       each "do" answers {"fields": {F: {"text", "selStart", "selLength"}, ... all five},
//                          "GehrungsWinkelWert": "%a", "GehrungsWinkelGueltig": "%a",
//                          "error": null | {"class", "message"}, "draw": null | [calls]}
//   {"call": NAME, ...}                 one function of the calculator's library:
//       ParseStrictReal {"text"}        -> {"value": "%La", "errpos": N} | {"error": ...}
//       ParseLocaleReal {"text"}        -> {"value": "%La"} | {"error": ...}
//       ParseStrictInteger {"text"}     -> {"value": N, "errpos": N}
//       ReplaceFirst {"text", "pattern", "replacement"}    -> {"text": ...}
//       FormatFixed {"value": "%La", "precision", "digits"} -> {"text": ...}
//       FormatWidth {"value": "%La", "width", "decimals"}   -> {"text": ...}
//       SinDeg, CosDeg, TanDeg {"x": "%a"}                   -> {"value": "%a"}
//       DrawGehrung {"m": "%a", "W", "H"}                    -> {"draw": [calls]}
// A draw call is ["rect", x1, y1, x2, y2], ["move", x, y] or ["line", x, y].
// A line that is no such request answers {"error": {"class": "Request", "message": ...}}; the
// session goes on as if the line had not been sent. So does a line whose arrays and objects are
// nested more than 64 deep, whatever member they are in. Names and texts quoted in messages are
// whole: a zero byte in them is written \u0000.
//
// The separator starts as '.', whatever the environment says, so that a script means the same on
// every machine; the image starts at 640 x 320. Numbers are read and written in the "C" locale,
// whatever the process's own locale is.
#include <memory>
#include <string>
#include <string_view>

namespace tavrelo {

class ReplaySession {
public:
    ReplaySession();
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // The answer to one request line, without the line end. Never throws.
    std::string Answer(std::string_view line);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace tavrelo
