#pragma once
// An image that records the surface calls instead of painting: what the vertex tables and the
// replay tool compare.
#include "sketch/sketch.h"

#include <string>
#include <vector>

namespace tavrelo {

struct SketchCall {
    enum class Kind { Rect, Move, Line };
    Kind kind;
    int x1, y1, x2, y2; // Rect uses all four; Move and Line only x1, y1
    friend bool operator==(const SketchCall&, const SketchCall&) = default;
};

// "rect", "move", "line"
const char* SketchCallName(SketchCall::Kind kind);

class RecordingSketchImage : public SketchImage, private SketchCanvas {
public:
    RecordingSketchImage(int width, int height)
        : m_width(width)
        , m_height(height)
    {
    }

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    SketchCanvas& GetSketchSurface() override { return *this; }

    const std::vector<SketchCall>& Calls() const { return m_calls; }

private:
    void DrawSketchRect(int x1, int y1, int x2, int y2) override
    {
        m_calls.push_back({ SketchCall::Kind::Rect, x1, y1, x2, y2 });
    }
    void MoveSketchPen(int x, int y) override { m_calls.push_back({ SketchCall::Kind::Move, x, y, 0, 0 }); }
    void DrawSketchLine(int x, int y) override { m_calls.push_back({ SketchCall::Kind::Line, x, y, 0, 0 }); }

    int m_width;
    int m_height;
    std::vector<SketchCall> m_calls;
};

} // namespace tavrelo
