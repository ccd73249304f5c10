/*
 * Puts a game into a chosen state by writing its fields directly, and reads positions back from
 * it. The head is the last segment, at index Length - 1, and Ahead adds the heading to it.
 * MakeAhead uses Ahead to swap what the next tick will meet, while SetBoard replaces the whole
 * layout. The helpers run no tick, so a test calls them first and then Timer1Timer.
 */
#include "tests/game/GameSetup.h"

#include "game/Keys.h"

namespace gametest {

namespace {

// An empty cell other than `avoid`, from the far corner, where the tests' snakes never go.
Cell SpareCell(const game::SnakeGame& game, Cell avoid) {
    for (int32_t x = game::kBoardWidth - 1; x >= 0; --x) {
        for (int32_t y = game::kBoardHeight - 1; y >= 0; --y) {
            if (game.Board[x][y] == game::CellEmpty && !(Cell{x, y} == avoid)) {
                return Cell{x, y};
            }
        }
    }
    ADD_FAILURE() << "no spare cell";
    return avoid;
}

} // namespace

Cell Head(const game::SnakeGame& game) {
    return Cell{game.SegX[game.Length - 1], game.SegY[game.Length - 1]};
}

// Rows grow downwards, so up lowers Y. The result can lie off the board: a head at (49, 0) heading
// up gives (49, -1). Check it before indexing Board.
Cell Ahead(const game::SnakeGame& game) {
    Cell cell = Head(game);
    switch (game.Direction) {
    case game::kHeadingUp:
        --cell.Y;
        break;
    case game::kHeadingRight:
        ++cell.X;
        break;
    case game::kHeadingDown:
        ++cell.Y;
        break;
    case game::kHeadingLeft:
        --cell.X;
        break;
    }
    return cell;
}

void SetHeading(game::SnakeGame& game, int32_t direction) {
    // Only turns across the current heading are open, which keeps the snake from reversing into
    // itself.
    const bool horizontal = direction == game::kHeadingLeft || direction == game::kHeadingRight;
    game.Direction = direction;
    game.CanTurnLeft = horizontal ? 0 : 1;
    game.CanTurnRight = horizontal ? 0 : 1;
    game.CanTurnUp = horizontal ? 1 : 0;
    game.CanTurnDown = horizontal ? 1 : 0;
}

void MakeAhead(game::SnakeGame& game, int32_t code) {
    const Cell ahead = Ahead(game);
    // A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(ahead.X >= 0 && ahead.X < game::kBoardWidth && ahead.Y >= 0 &&
                ahead.Y < game::kBoardHeight);
    int32_t& target = game.Board[ahead.X][ahead.Y];
    ASSERT_NE(target, game::CellBody);
    // What lies ahead is first moved to a spare cell, even when the same kind is wanted there. The
    // second half then takes it off that cell again, so no case needs special treatment.
    if (target == game::CellFood) {
        const Cell spare = SpareCell(game, ahead);
        game.FoodX = spare.X;
        game.FoodY = spare.Y;
        game.Board[spare.X][spare.Y] = game::CellFood;
    } else if (game::IsPrizeCode(target)) {
        const Cell spare = SpareCell(game, ahead);
        game.PrizeX = spare.X;
        game.PrizeY = spare.Y;
        game.Board[spare.X][spare.Y] = target;
    }
    target = game::CellEmpty;

    if (code == game::CellFood) {
        game.Board[game.FoodX][game.FoodY] = game::CellEmpty;
        game.FoodX = ahead.X;
        game.FoodY = ahead.Y;
        target = code;
    } else if (game::IsPrizeCode(code)) {
        // PrizeX and PrizeY mean something only while PrizeCount is 5. At other counts they may be
        // stale, and clearing that cell could erase a piece of the snake.
        if (game.PrizeCount == 5) {
            game.Board[game.PrizeX][game.PrizeY] = game::CellEmpty;
        }
        game.PrizeCount = 5;
        game.PrizeX = ahead.X;
        game.PrizeY = ahead.Y;
        target = code;
    }
}

// Call it before each tick, since a change of row takes two calls. At (48, 10) heading right it
// steers down; after the tick, at (48, 11), it steers left. The column half tells which edge the
// snake is at.
void SteerSerpentine(game::SnakeGame& game) {
    const int32_t x = Head(game).X;
    if (game.Direction == game::kHeadingRight && x >= game::kBoardWidth - 2) {
        game.Steer(game::kKeyDown);
    } else if (game.Direction == game::kHeadingLeft && x <= 1) {
        game.Steer(game::kKeyDown);
    } else if (game.Direction == game::kHeadingDown) {
        game.Steer(x >= game::kBoardWidth / 2 ? game::kKeyLeft : game::kKeyRight);
    }
}

std::vector<Cell> SerpentinePath() {
    std::vector<Cell> path;
    for (int32_t x = 0; x < game::kBoardWidth; ++x) {
        for (int32_t i = 0; i < game::kBoardHeight; ++i) {
            // Even columns run down and odd ones up, so neighbours in the list touch: index 39 is
            // (0, 39), index 40 is (1, 39) and index 79 is (1, 0).
            path.push_back(Cell{x, x % 2 == 0 ? i : game::kBoardHeight - 1 - i});
        }
    }
    return path;
}

// The food is written last and would overwrite a segment, so it must not be one of the cells.
// Heading, growth and score stay as they were; call SetHeading if the new head needs another
// direction.
void SetBoard(game::SnakeGame& game, const std::vector<Cell>& cells, Cell food) {
    for (auto& column : game.Board) {
        for (int32_t& cell : column) {
            cell = game::CellEmpty;
        }
    }
    game.Length = static_cast<int32_t>(cells.size());
    for (int32_t i = 0; i < game.Length; ++i) {
        game.SegX[i] = cells[i].X;
        game.SegY[i] = cells[i].Y;
        game.Board[cells[i].X][cells[i].Y] = i == game.Length - 1 ? game::CellHead : game::CellBody;
    }
    game.FoodX = food.X;
    game.FoodY = food.Y;
    game.Board[food.X][food.Y] = game::CellFood;
    game.PrizeCount = 0;
}

int CountCells(const game::SnakeGame& game, int32_t code) {
    int count = 0;
    for (const auto& column : game.Board) {
        for (const int32_t cell : column) {
            count += cell == code ? 1 : 0;
        }
    }
    return count;
}

} // namespace gametest
