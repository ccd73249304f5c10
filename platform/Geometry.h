/*
 * Integer rectangles held as corner and size, with the intersection, containment and union that
 * clipping and repainting are built on.
 */
#pragma once

#include <algorithm>

namespace platform {

struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool Contains(int x, int y) const {
        // Right and bottom edges are exclusive: Left 10 with Width 5 contains 10 to 14, not 15.
        return x >= Left && x < Right() && y >= Top && y < Bottom();
    }
    Rect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Width, Height}; }
    bool operator==(const Rect&) const = default;
};

inline Rect Intersect(const Rect& a, const Rect& b) {
    const int left = std::max(a.Left, b.Left);
    const int top = std::max(a.Top, b.Top);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    // Rectangles that only touch share no pixel and give the all-zero result.
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

inline bool Covers(const Rect& outer, const Rect& inner) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

inline Rect Union(const Rect& a, const Rect& b) {
    // Empty inputs are skipped, so a union started from Rect{} does not stretch to the origin.
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    const int left = std::min(a.Left, b.Left);
    const int top = std::min(a.Top, b.Top);
    return {left, top, std::max(a.Right(), b.Right()) - left,
            std::max(a.Bottom(), b.Bottom()) - top};
}

} // namespace platform
