#include "ui/layout.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace tavrelo::layout {

int MulDiv(int v, int numerator, int denominator)
{
    assert(denominator > 0);
    const std::int64_t product = static_cast<std::int64_t>(v) * numerator;
    // Twice the product plus the denominator, halved by twice the denominator: rounds .5 upward
    // in magnitude; the sign is handled apart so that -13.6 becomes -14 and -13.5 becomes -14.
    const std::int64_t magnitude = product < 0 ? -product : product;
    const std::int64_t rounded = (2 * magnitude + denominator) / (2 * static_cast<std::int64_t>(denominator));
    return static_cast<int>(product < 0 ? -rounded : rounded);
}

int WindowFontPixelHeight(int pixelsPerInch)
{
    if (pixelsPerInch == kStoredPixelsPerInch)
        return kStoredFontPixelHeight;
    // The stored font height is -17 (a character height, not a cell height); the sign only says so.
    return -MulDiv(-kStoredFontPixelHeight, pixelsPerInch, kStoredPixelsPerInch);
}

Rect ScaleRect(const Rect& stored, int measuredTextHeight)
{
    if (measuredTextHeight == kStoredTextHeight)
        return stored;
    const int left = MulDiv(stored.left, measuredTextHeight, kStoredTextHeight);
    const int top = MulDiv(stored.top, measuredTextHeight, kStoredTextHeight);
    const int right = MulDiv(stored.right(), measuredTextHeight, kStoredTextHeight);
    const int bottom = MulDiv(stored.bottom(), measuredTextHeight, kStoredTextHeight);
    return { left, top, right - left, bottom - top };
}

int OwnFontPixelHeight(int measuredTextHeight)
{
    return MulDiv(kStoredFontPixelHeight, measuredTextHeight, kStoredTextHeight);
}

Rect EnclosingClientArea(std::span<const Rect> controls)
{
    int right = 0;
    int bottom = 0;
    for (const Rect& r : controls) {
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    }
    return { 0, 0, right, bottom };
}

} // namespace tavrelo::layout
