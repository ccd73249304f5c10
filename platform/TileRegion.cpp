/*
 * Tracks changed areas as marks on a grid of tiles and turns them back into rectangles for
 * repainting. Reset sizes the grid and must come before Add can mark anything; Add sets marks,
 * Rects reads them without removing them, and Clear removes them. The first and last marked rows
 * bound the work of reading and clearing.
 */
#include "platform/TileRegion.h"

#include <algorithm>

namespace platform {

void TileRegion::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    // Rounds up so a partial tile at the edge counts: with tiles of 10, a width of 25 gives 3
    // columns.
    columns_ = (width + kTile - 1) / kTile;
    rows_ = (height + kTile - 1) / kTile;
    tiles_.assign(static_cast<std::size_t>(columns_) * rows_, 0);
    runAt_.assign(static_cast<std::size_t>(columns_), -1);
    marked_ = 0;
    // An empty range, first past last, which the min and max in Add shrink to the marked rows.
    firstRow_ = rows_;
    lastRow_ = -1;
}

void TileRegion::Add(const Rect& area) {
    const Rect clipped = Intersect(area, {0, 0, width_, height_});
    if (clipped.Empty()) {
        return;
    }
    const int left = clipped.Left / kTile;
    // Right is exclusive: an area from 10 to 20 touches column 1 only, as 19 / 10 is 1.
    const int right = (clipped.Right() - 1) / kTile;
    const int top = clipped.Top / kTile;
    const int bottom = (clipped.Bottom() - 1) / kTile;
    for (int row = top; row <= bottom; ++row) {
        uint8_t* tile = tiles_.data() + static_cast<std::size_t>(row) * columns_;
        for (int column = left; column <= right; ++column) {
            // Counts a tile only on its first mark, so overlapping areas do not inflate the total.
            marked_ += tile[column] == 0 ? 1 : 0;
            tile[column] = 1;
        }
    }
    firstRow_ = std::min(firstRow_, top);
    lastRow_ = std::max(lastRow_, bottom);
}

void TileRegion::Clear() {
    if (lastRow_ >= firstRow_) {
        std::fill(tiles_.begin() + static_cast<std::ptrdiff_t>(firstRow_) * columns_,
                  tiles_.begin() + static_cast<std::ptrdiff_t>(lastRow_ + 1) * columns_, 0);
    }
    marked_ = 0;
    firstRow_ = rows_;
    lastRow_ = -1;
}

void TileRegion::Rects(std::vector<Rect>& out) {
    out.clear();
    for (int row = firstRow_; row <= lastRow_; ++row) {
        const uint8_t* tile = tiles_.data() + static_cast<std::size_t>(row) * columns_;
        const int top = row * kTile;
        // The last row may be cut short: in a height of 25, row 2 is 5 pixels high.
        const int height = std::min(kTile, height_ - top);
        for (int column = 0; column < columns_;) {
            if (tile[column] == 0) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns_ && tile[column] != 0) {
                ++column;
            }
            const int left = first * kTile;
            const int width = std::min(column * kTile, width_) - left;
            // The rectangle last started at this column grows if it ended on the row above
            // with the same width; otherwise this run starts a new one.
            const int above = runAt_[first];
            // With columns 1 and 2 marked in rows 0 and 1, the first row starts a rectangle 20
            // wide and 10 high, and the second stretches it to 20. A gap between rows fails the
            // Bottom test.
            if (above >= 0 && out[above].Bottom() == top && out[above].Width == width) {
                out[above].Height += height;
            } else {
                runAt_[first] = static_cast<int>(out.size());
                out.push_back({left, top, width, height});
            }
        }
    }
    // The entries are indexes into this call's output and would point at wrong rectangles in the
    // next.
    std::fill(runAt_.begin(), runAt_.end(), -1);
}

} // namespace platform
