#pragma once
// What the window core asks of the window that shows it: the sketch, the error box, a call back once
// the present event has returned, and the end of the program. Each window (the Qt one on Linux, the
// Win32 one on Windows, the replay tool's scripted one) answers these in its own toolkit's terms.
#include "calc/errors.h"
#include "calc/fields.h"

#include <optional>

namespace tavrelo {

class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The sketch of the joint for the miter angle, in degrees.
    virtual void DrawGehrung(double gehrungsWinkel) = 0;

    // Shows the error box for the failure. The box may still be open when this returns (the replay
    // tool's is, until its script closes it) or may have closed already (a modal box, run in a
    // loop of its own); either way the window calls WindowCore::BoxClosed once it is gone. While
    // it is open the core runs no reaction.
    virtual void ShowErrorBox(const Exception& error) = 0;

    // Asks for one call of WindowCore::Due once the present event has returned: a queued call in
    // the window's own event loop. The core asks again only after that call has come.
    virtual void CallBackLater() = 0;

    // Esc was released: the program is to end once the present event is done, with exit code 0.
    virtual void Terminate() = 0;

    // A handler has run, or failed: FormKeyUp (no field), or a field's reaction. Comes before the
    // error box of its failure. The fields may have changed.
    virtual void Ran(std::optional<FieldId> reaction) { }
};

} // namespace tavrelo
