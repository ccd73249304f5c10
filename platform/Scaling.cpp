/*
 * Enlarges part of a frame into window memory by building the first screen row of each block and
 * copying it to the rows beneath.
 */
#include "platform/Scaling.h"

#include <cstring>

namespace platform {

void CopyScaled(const Bitmap& frame, const Rect& area, int scale, void* target, std::size_t pitch) {
    auto* base = static_cast<unsigned char*>(target);
    const std::size_t rowBytes = static_cast<std::size_t>(area.Width) * scale * sizeof(Pixel);
    for (int y = area.Top; y < area.Bottom(); ++y) {
        const Pixel* from = frame.Row(y) + area.Left;
        // The target is the window's origin, not the area's: at scale 2, frame row 3 starts 6
        // pitches down.
        unsigned char* first = base + static_cast<std::size_t>(y) * scale * pitch +
                               static_cast<std::size_t>(area.Left) * scale * sizeof(Pixel);
        auto* to = reinterpret_cast<Pixel*>(first);
        if (scale == 1) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        for (int x = 0; x < area.Width; ++x) {
            for (int i = 0; i < scale; ++i) {
                *to++ = from[x];
            }
        }
        // The block's other rows repeat the first.
        for (int i = 1; i < scale; ++i) {
            // Steps by pitch but copies only rowBytes, leaving the rest of each window row
            // untouched.
            std::memcpy(first + i * pitch, first, rowBytes);
        }
    }
}

} // namespace platform
