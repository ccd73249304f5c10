/*
 * Draws bitmaps, plain rectangles and coverage masks into the target framebuffer. Each painter
 * first cuts its area down with Clipped and then walks the remaining rows, so the loops need no
 * bounds checks of their own.
 */
#include "platform/Paint.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Also limits the area to the framebuffer, so a clip reaching past its edges cannot lead to writes
// outside it.
Rect Clipped(const PaintContext& context, const Rect& rect) {
    return Intersect(Intersect(rect, context.Clip),
                     {0, 0, context.Target.Width(), context.Target.Height()});
}

// Mixes the three low bytes separately and leaves the top byte zero. Adding 127 rounds to the
// nearest value: 0 under 1 at alpha 200 gives (200 + 127) / 255 = 1, where plain division would
// give 0.
Pixel Blend(Pixel under, Pixel over, uint32_t alpha) {
    const uint32_t inverse = 255 - alpha;
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t a = (under >> shift) & 0xFF;
        const uint32_t b = (over >> shift) & 0xFF;
        result |= ((a * inverse + b * alpha + 127) / 255) << shift;
    }
    return result;
}

} // namespace

void PaintBitmap(const PaintContext& context, int x, int y, const Bitmap& source) {
    const Rect area = Clipped(context, {x, y, source.Width(), source.Height()});
    if (area.Empty()) {
        return;
    }
    for (int row = area.Top; row < area.Bottom(); ++row) {
        // Subtracting x and y turns target positions into source ones: with x at -3 and an area
        // starting at column 0, copying starts at source column 3.
        std::memcpy(context.Target.Row(row) + area.Left, source.Row(row - y) + (area.Left - x),
                    static_cast<std::size_t>(area.Width) * sizeof(Pixel));
    }
}

void PaintRect(const PaintContext& context, const Rect& rect, Pixel colour) {
    const Rect area = Clipped(context, rect);
    for (int row = area.Top; row < area.Bottom(); ++row) {
        std::fill_n(context.Target.Row(row) + area.Left, area.Width, colour);
    }
}

void PaintMask(const PaintContext& context, int x, int y, const Bitmap& mask, Pixel colour) {
    const Rect area = Clipped(context, {x, y, mask.Width(), mask.Height()});
    for (int row = area.Top; row < area.Bottom(); ++row) {
        Pixel* dst = context.Target.Row(row);
        const Pixel* src = mask.Row(row - y);
        for (int col = area.Left; col < area.Right(); ++col) {
            const uint32_t alpha = src[col - x] & 0xFF;
            if (alpha == 255) {
                dst[col] = colour;
            } else if (alpha != 0) {
                dst[col] = Blend(dst[col], colour, alpha);
            }
        }
    }
}

} // namespace platform
