/*
 * Turns a recorded call's kind into a word, with "?" for a value outside the enumeration.
 */
#include "sketch/recording.h"

namespace tavrelo {

const char* SketchCallName(SketchCall::Kind kind)
{
    switch (kind) {
    case SketchCall::Kind::Rect:
        return "rect";
    case SketchCall::Kind::Move:
        return "move";
    case SketchCall::Kind::Line:
        return "line";
    }
    return "?";
}

} // namespace tavrelo
