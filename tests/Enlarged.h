#pragma once

#include "platform/Bitmap.h"

namespace tanglepath::test {

// A bitmap with every pixel as a scale x scale block: what a window at that display scale
// must show. Written pixel by pixel, apart from the code it checks.
inline platform::Bitmap Enlarged(const platform::Bitmap& frame, int scale) {
    platform::Bitmap result(frame.Width() * scale, frame.Height() * scale);
    for (int y = 0; y < result.Height(); ++y) {
        for (int x = 0; x < result.Width(); ++x) {
            result.Set(x, y, frame.At(x / scale, y / scale));
        }
    }
    return result;
}

} // namespace tanglepath::test
