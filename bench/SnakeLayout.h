#pragma once

#include "game/SnakeGame.h"

#include <cstdint>

namespace bench {

// Lays a snake of `length` segments (2 to kMaxSegments - 2) along a serpentine path through
// every cell: tail first, row 0 left to right, row 1 right to left, and so on. The cell after
// the head on that path is free and the head points at it, so the next tick moves the snake
// without eating; the food lies on the path's last cell. No prize is on the board and no
// growth is pending.
void LaySerpentineSnake(game::SnakeGame& game, int32_t length);

// Everything a tick into an empty cell changes, to put it back between timed ticks.
struct TickState {
    int32_t NextX = 0;
    int32_t NextY = 0;
    int32_t Length = 0;
    int32_t Board[game::kBoardWidth][game::kBoardHeight] = {};
    int32_t SegX[game::kMaxSegments] = {};
    int32_t SegY[game::kMaxSegments] = {};

    void Save(const game::SnakeGame& game);
    void Restore(game::SnakeGame& game) const;
};

} // namespace bench
