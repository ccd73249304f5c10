/*
 * Puts a game into a fixed, repeatable position and rewinds it after a tick. The layout writes
 * straight into the game's arrays; a caller then saves once and restores after each tick, so every
 * tick starts from the same state.
 */
#include "bench/SnakeLayout.h"

#include <algorithm>
#include <stdexcept>

namespace bench {

namespace {

struct Cell {
    int32_t X;
    int32_t Y;
};

// Odd rows are mirrored so that consecutive steps stay neighbours: step 49 is (49, 0) and step 50
// is (49, 1), not (0, 1).
Cell PathCell(int32_t step) {
    const int32_t row = step / game::kBoardWidth;
    const int32_t column = step % game::kBoardWidth;
    return {row % 2 == 0 ? column : game::kBoardWidth - 1 - column, row};
}

int32_t HeadingTowards(Cell from, Cell to) {
    if (to.X > from.X) {
        return game::kHeadingRight;
    }
    if (to.X < from.X) {
        return game::kHeadingLeft;
    }
    return to.Y > from.Y ? game::kHeadingDown : game::kHeadingUp;
}

} // namespace

void LaySerpentineSnake(game::SnakeGame& game, int32_t length) {
    // The cell ahead of the head and the food cell must both stay off the snake.
    if (length < 2 || length > game::kMaxSegments - 2) {
        // With 2000 cells the limit is 1998: the head on step 1997, the free cell on 1998, the
        // food on 1999.
        throw std::invalid_argument("snake length out of range");
    }
    std::fill(&game.Board[0][0], &game.Board[0][0] + game::kMaxSegments, game::CellEmpty);
    for (int32_t i = 0; i < length; ++i) {
        const Cell cell = PathCell(i);
        game.SegX[i] = cell.X;
        game.SegY[i] = cell.Y;
        game.Board[cell.X][cell.Y] = i == length - 1 ? game::CellHead : game::CellBody;
    }
    game.Length = length;
    game.Direction = HeadingTowards(PathCell(length - 1), PathCell(length));
    const Cell food = PathCell(game::kMaxSegments - 1);
    game.FoodX = food.X;
    game.FoodY = food.Y;
    game.Board[food.X][food.Y] = game::CellFood;
    game.Growth = 0;
    game.PrizeCount = 0;
}

void TickState::Save(const game::SnakeGame& game) {
    NextX = game.NextX;
    NextY = game.NextY;
    Length = game.Length;
    std::copy(&game.Board[0][0], &game.Board[0][0] + game::kMaxSegments, &Board[0][0]);
    std::copy(game.SegX, game.SegX + game.Length, SegX);
    std::copy(game.SegY, game.SegY + game.Length, SegY);
}

// Direction, food, growth and prizes are not put back, so this undoes only a tick that leaves them
// alone.
void TickState::Restore(game::SnakeGame& game) const {
    game.NextX = NextX;
    game.NextY = NextY;
    game.Length = Length;
    std::copy(&Board[0][0], &Board[0][0] + game::kMaxSegments, &game.Board[0][0]);
    std::copy(SegX, SegX + Length, game.SegX);
    std::copy(SegY, SegY + Length, game.SegY);
}

} // namespace bench
