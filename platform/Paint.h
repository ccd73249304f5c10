#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

namespace platform {

// Where a control paints: the window's framebuffer and the part of it the control may touch
// (its own bounds within every ancestor's, within the region being repainted).
struct PaintContext {
    Bitmap& Target;
    Rect Clip;
};

void PaintBitmap(const PaintContext& context, int x, int y, const Bitmap& source);
void PaintRect(const PaintContext& context, const Rect& rect, Pixel colour);
// Blends `colour` through a coverage mask (the mask's low byte, 0 to 255).
void PaintMask(const PaintContext& context, int x, int y, const Bitmap& mask, Pixel colour);

} // namespace platform
