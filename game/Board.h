#pragma once

#include <cstdint>

namespace game {

constexpr int32_t kBoardWidth = 50;
constexpr int32_t kBoardHeight = 40;
// One segment per cell at most, so the segment arrays can hold a snake covering the board.
constexpr int32_t kMaxSegments = kBoardWidth * kBoardHeight;

// Cell codes held in Board.
constexpr int32_t CellEmpty = 0;
constexpr int32_t CellFood = 170;
// The four prize codes are consecutive: CellPrizePoints plus the kind number 0 to 3.
constexpr int32_t CellPrizePoints = 186;
constexpr int32_t CellPrizeSlower = 187;
constexpr int32_t CellPrizeFaster = 188;
constexpr int32_t CellPrizeGrow = 189;
constexpr int32_t CellBody = 254;
constexpr int32_t CellHead = 255;

constexpr int32_t kPrizeKinds = 4;

constexpr bool IsPrizeCode(int32_t code) {
    return code >= CellPrizePoints && code < CellPrizePoints + kPrizeKinds;
}

// Values of Direction.
constexpr int32_t kHeadingUp = 0;
constexpr int32_t kHeadingRight = 1;
constexpr int32_t kHeadingDown = 2;
constexpr int32_t kHeadingLeft = 3;

} // namespace game
