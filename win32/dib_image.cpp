/*
 * Keeps the sketch as a 32-bit bitmap in memory that GDI draws into. GetSketchSurface sets up the
 * device context, the bitmap and the pointer to its pixels together, and a non-null m_dc stands
 * for all three. The drawing calls and Pixel use them unchecked, so GetSketchSurface has to run
 * first, and again after Discard.
 */
#include "win32/dib_image.h"

#include <utility>

namespace tavrelo::win32 {

DibSketchImage::DibSketchImage(SizeSource controlSize)
    : m_controlSize(std::move(controlSize))
{
}

DibSketchImage::~DibSketchImage()
{
    Discard();
}

void DibSketchImage::Discard()
{
    if (m_dc == nullptr)
        return;
    // GDI does not delete a bitmap that is still selected into a device context, so the previous
    // one goes back in first.
    SelectObject(m_dc, m_previousBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_size = {};
}

int DibSketchImage::Width() const
{
    return m_dc != nullptr ? m_size.cx : m_controlSize().cx;
}

int DibSketchImage::Height() const
{
    return m_dc != nullptr ? m_size.cy : m_controlSize().cy;
}

SketchCanvas& DibSketchImage::GetSketchSurface()
{
    if (m_dc != nullptr)
        return *this;
    m_size = m_controlSize();
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = m_size.cx;
    info.bmiHeader.biHeight = -m_size.cy; // top-down rows, as the sketch counts them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<const std::uint32_t*>(bits);
    m_dc = CreateCompatibleDC(nullptr);
    m_previousBitmap = SelectObject(m_dc, m_bitmap);
    SelectObject(m_dc, GetStockObject(BLACK_PEN));
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    PatBlt(m_dc, 0, 0, m_size.cx, m_size.cy, WHITENESS);
    return *this;
}

std::uint32_t DibSketchImage::Pixel(int x, int y) const
{
    GdiFlush();
    // Rows of 32-bit pixels need no padding: at a width of 200, pixel (3, 2) is element 403. The
    // mask clears the unused top byte.
    return m_bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size.cx)
               + static_cast<std::size_t>(x)]
        & 0x00FFFFFFu;
}

void DibSketchImage::DrawSketchRect(int x1, int y1, int x2, int y2)
{
    // Rectangle leaves out the right and bottom edges: from 0 to 10 it paints 0 through 9.
    Rectangle(m_dc, x1, y1, x2, y2);
}

void DibSketchImage::MoveSketchPen(int x, int y)
{
    MoveToEx(m_dc, x, y, nullptr);
}

void DibSketchImage::DrawSketchLine(int x, int y)
{
    LineTo(m_dc, x, y);
}

} // namespace tavrelo::win32
