#pragma once
// The sketch of two boards meeting at the miter joint, drawn on the image control through four
// surface operations. Knows nothing of windows; the window and the tests supply the surface.

namespace tavrelo {

// A drawing surface (the canvas of the image's bitmap): black pen, white brush, integer pixels,
// origin top left; everything outside is clipped.
class SketchCanvas {
public:
    virtual ~SketchCanvas() = default;
    // Frame on columns x1, x2-1 and rows y1, y2-1, filled white inside; column x2 and row y2 untouched.
    virtual void DrawSketchRect(int x1, int y1, int x2, int y2) = 0;
    // (x, y) becomes the current position; nothing is painted.
    virtual void MoveSketchPen(int x, int y) = 0;
    // A line from the current position up to, not including, (x, y), which becomes current.
    virtual void DrawSketchLine(int x, int y) = 0;
};

// The image control: its present size, and its surface, created at the first call exactly as
// large as the control and kept from then on.
class SketchImage {
public:
    virtual ~SketchImage() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual SketchCanvas& GetSketchSurface() = 0;
};

// Clears the image; for a miter angle m of 5 degrees or more also draws the joint.
void DrawGehrung(SketchImage& image, double m);

} // namespace tavrelo
