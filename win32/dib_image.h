#pragma once
// The sketch's bitmap: a DIB section painted by GDI with the stock black pen and white brush, one
// pixel wide lines, as the image control's canvas. The window shows it; the tests read its pixels.
#include "sketch/sketch.h"

#include <windows.h>

#include <cstdint>
#include <functional>

namespace tavrelo::win32 {

class DibSketchImage : public SketchImage, private SketchCanvas {
public:
    // The control's present size, asked at every draw.
    using SizeSource = std::function<SIZE()>;
    explicit DibSketchImage(SizeSource controlSize);
    ~DibSketchImage() override;
    DibSketchImage(const DibSketchImage&) = delete;
    DibSketchImage& operator=(const DibSketchImage&) = delete;

    int Width() const override;
    int Height() const override;
    // The bitmap is made at the first call, white, exactly as large as the control is then, and
    // kept from then on.
    SketchCanvas& GetSketchSurface() override;

    // Whether anything was drawn yet; before that the control shows nothing of its own.
    bool Made() const { return m_dc != nullptr; }
    // Forgets the bitmap: the next draw makes it afresh at the control's new size (a new screen
    // resolution laid the window out again).
    void Discard();
    // The bitmap's device context, to copy from; null before the first draw.
    HDC Dc() const { return m_dc; }
    SIZE BitmapSize() const { return m_size; }
    // A pixel as 0x00RRGGBB.
    std::uint32_t Pixel(int x, int y) const;

private:
    void DrawSketchRect(int x1, int y1, int x2, int y2) override;
    void MoveSketchPen(int x, int y) override;
    void DrawSketchLine(int x, int y) override;

    SizeSource m_controlSize;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previousBitmap = nullptr;
    const std::uint32_t* m_bits = nullptr;
    SIZE m_size {};
};

} // namespace tavrelo::win32
