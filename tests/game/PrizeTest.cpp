/*
 * Feeds snakes one food per tick and watches the prize cycle that the food counter PrizeCount
 * drives. The value 5 means a prize lies on the board, 1 follows when a food is eaten while it
 * lies there, and 0 follows when it is taken. The first test checks that both endings keep the
 * same rhythm; the second varies only the clock to see which kinds are drawn.
 */
#include "game/SnakeGame.h"
#include "tests/game/FakeGameHost.h"
#include "tests/game/GameSetup.h"
#include "tests/game/Invariants.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gametest {
namespace {

using tanglepath::test::PrintTo;

struct CycleCase {
    const char* Name;
    bool TakePrize;
};

class PrizeCycleTest : public GameTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(PrizeCycleTest, APrizeComesWithEveryFifthFood) {
    std::vector<int> prizeFoods;
    // Sixteen foods cover three full cycles plus one food more, so the prize of food 15 is also
    // seen to go at food 16.
    for (int food = 1; food <= 16; ++food) {
        SteerSerpentine(game_);
        MakeAhead(game_, game::CellFood);
        const bool prizeBefore = game_.PrizeCount == 5;
        const Cell oldPrize{game_.PrizeX, game_.PrizeY};
        host_.Calls.clear();
        game_.Timer1Timer();
        ASSERT_TRUE(HoldsInvariants(game_)) << "food " << food;

        if (game_.PrizeCount == 5) {
            prizeFoods.push_back(food);
            // The new prize is in the frame of the tick that placed it.
            ASSERT_FALSE(host_.Calls.empty());
            EXPECT_EQ(host_.Calls.back().Call, HostCall::Sprites);
            EXPECT_EQ(host_.Calls.back().PrizeCount, 5);
        }
        if (prizeBefore) {
            // A prize left on the board goes with the next food.
            EXPECT_EQ(game_.PrizeCount, 1);
            EXPECT_FALSE(game::IsPrizeCode(game_.Board[oldPrize.X][oldPrize.Y]));
        }
        // Eating the prize takes a tick of its own that is not counted as a food. The counter
        // drops to 0 here but to 1 when a prize is left, yet both reach 5 again at food 10.
        if (GetParam().TakePrize && game_.PrizeCount == 5) {
            SteerSerpentine(game_);
            MakeAhead(game_, game_.Board[game_.PrizeX][game_.PrizeY]);
            game_.Timer1Timer();
            ASSERT_TRUE(host_.Enabled);
            EXPECT_EQ(game_.PrizeCount, 0);
            ASSERT_TRUE(HoldsInvariants(game_));
        }
    }
    EXPECT_EQ(prizeFoods, (std::vector<int>{5, 10, 15}));
}

INSTANTIATE_TEST_SUITE_P(Cycle, PrizeCycleTest,
                         ::testing::Values(CycleCase{"Taken", true}, CycleCase{"Left", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PrizeKindTest, AllFourKindsAreDrawn) {
    bool seen[game::kPrizeKinds] = {};
    for (int64_t second = 0; second < 40; ++second) {
        FakeGameHost host;
        host.Seconds = second;
        game::SnakeGame game(host);
        game.NewGame();
        for (int food = 1; food <= 5; ++food) {
            SteerSerpentine(game);
            MakeAhead(game, game::CellFood);
            game.Timer1Timer();
        }
        ASSERT_EQ(game.PrizeCount, 5);
        // Prize codes run upward from CellPrizePoints, so the difference is an index from 0 to
        // kPrizeKinds - 1.
        seen[game.Board[game.PrizeX][game.PrizeY] - game::CellPrizePoints] = true;
    }
    for (int kind = 0; kind < game::kPrizeKinds; ++kind) {
        EXPECT_TRUE(seen[kind]) << "kind " << kind;
    }
}

} // namespace
} // namespace gametest
