#pragma once

#include "game/SnakeGame.h"
#include "tests/game/FakeGameHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gametest {

struct Cell {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

Cell Head(const game::SnakeGame& game);
// The cell the next tick moves into.
Cell Ahead(const game::SnakeGame& game);

// Sets Direction with the turn flags that accepting its key would leave.
void SetHeading(game::SnakeGame& game, int32_t direction);

// Makes the cell ahead of the head hold `code` (CellEmpty, CellFood or a prize code), moving the
// food or prize that was there, or elsewhere, so the state stays consistent.
void MakeAhead(game::SnakeGame& game, int32_t code);

// Steers along rows: right to the second-last column, one row down, left to the second column,
// one row down, and so on, so that a snake starting on row 10 runs into nothing for hundreds
// of ticks.
void SteerSerpentine(game::SnakeGame& game);

// A path through all 2000 cells, each next to the one before: down column 0, up column 1, ...
std::vector<Cell> SerpentinePath();

// Replaces the whole board: the snake on `cells` (tail first), the food on `food`, nothing else.
void SetBoard(game::SnakeGame& game, const std::vector<Cell>& cells, Cell food);

int CountCells(const game::SnakeGame& game, int32_t code);

// A game started at a fixed second, with the calls of NewGame cleared from the record.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.Seconds = 1'700'000'000;
        host_.Watch(game_);
        game_.NewGame();
        host_.Calls.clear();
        host_.Restarts = 0;
    }

    FakeGameHost host_;
    game::SnakeGame game_{host_};
};

} // namespace gametest
