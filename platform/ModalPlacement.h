#pragma once

#include "platform/Geometry.h"

#include <algorithm>

namespace platform {

// Where a modal window of `width` x `height` goes: centred over its owner's rectangle, then
// moved as little as keeps it inside the work area of the owner's screen (an empty one: no
// limit). One larger than the work area keeps its left or top edge on the work area's.
// Screen pixels, as the window system counts them; halves round towards the top left.
inline Rect PlaceOver(const Rect& owner, int width, int height, const Rect& workArea) {
    const auto half = [](int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); };
    int left = owner.Left + half(owner.Width - width);
    int top = owner.Top + half(owner.Height - height);
    if (!workArea.Empty()) {
        left = std::max(workArea.Left, std::min(left, workArea.Right() - width));
        top = std::max(workArea.Top, std::min(top, workArea.Bottom() - height));
    }
    return {left, top, width, height};
}

} // namespace platform
