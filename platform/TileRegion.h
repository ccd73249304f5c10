#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

namespace platform {

// The part of a window waiting to be repainted, kept as the tiles of a fixed grid it touches:
// adding a small area costs a few stores however many are added (a tick draws thousands of
// sprites), and the head and the tail far apart stay two small areas instead of one that
// spans the board.
class TileRegion {
public:
    // The board's cells are 10 px on a 10 px grid of the window: a changed cell is one tile.
    static constexpr int kTile = 10;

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
