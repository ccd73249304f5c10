#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

namespace platform {

// The grid, in logical pixels from a window's top left, on which the layer tracks what
// changed: a window's damage and an image's tiles. A program whose pictures move in steps of
// a grid gives it that grid's step, so that a picture moved by one step changes whole tiles;
// the one that uses this layer checks it against its board's cells where it knows both.
inline constexpr int kTilePixels = 10;

// The part of a window waiting to be repainted, kept as the tiles of a fixed grid it touches:
// adding a small area costs a few stores however many are added (thousands of drawings a
// frame), and two small changes far apart stay two small areas instead of one that spans
// both.
class TileRegion {
public:
    static constexpr int kTile = kTilePixels;

    void Reset(int width, int height);
    void Add(const Rect& area);
    bool Empty() const { return marked_ == 0; }
    void Clear();
    // The region as rectangles, clipped to the window: runs of tiles along a row, each joined
    // with the identical run in the row below. Replaces what `out` held.
    void Rects(std::vector<Rect>& out);

private:
    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    int marked_ = 0;
    // The rows of tiles that hold a mark, so that clearing and reading skip the rest.
    int firstRow_ = 0;
    int lastRow_ = -1;
    std::vector<uint8_t> tiles_;
    // Scratch for Rects: per column, the rectangle whose run last started there.
    std::vector<int> runAt_;
};

} // namespace platform
