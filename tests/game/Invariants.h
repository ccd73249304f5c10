#pragma once

#include "game/SnakeGame.h"

#include <gtest/gtest.h>

namespace gametest {

// Every property the game state keeps between ticks: the snake's cells and their codes, the
// food, the prize cycle, growth, and that every other cell is empty.
::testing::AssertionResult HoldsInvariants(const game::SnakeGame& game);

} // namespace gametest
