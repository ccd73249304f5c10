#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <cstddef>

namespace platform {

// A window shown at a whole display scale: each pixel of its frame covers scale x scale
// pixels of the screen. The frame, the layout and the input stay in logical pixels.
constexpr int kMaxScale = 4;

// A window pixel's logical coordinate. Rounds down, so that a pointer captured to the left of
// or above the window stays outside it.
constexpr int ToLogical(int windowPixel, int scale) {
    return windowPixel >= 0 ? windowPixel / scale : -((-windowPixel + scale - 1) / scale);
}

constexpr Rect ToWindow(const Rect& logical, int scale) {
    return {logical.Left * scale, logical.Top * scale, logical.Width * scale,
            logical.Height * scale};
}

// Writes `area` of `frame` into a window's 32-bit pixels (`pitch` bytes a row, the window's
// top-left at `target`), each pixel as a scale x scale block. `area` lies inside the frame.
void CopyScaled(const Bitmap& frame, const Rect& area, int scale, void* target, std::size_t pitch);

} // namespace platform
