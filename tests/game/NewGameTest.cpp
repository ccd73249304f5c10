/*
 * Checks that NewGame gives the same starting state whatever came before, and that its random
 * draws depend only on the host's clock. ExpectFreshGame holds the expected start and is used for
 * a first game and for one restarted midway. FirstFood plays a start at a given second on a
 * separate host and game, which makes it the reference for the seeding tests. The last,
 * parameterized test looks at the timer, whose running period may restart only if something
 * changes.
 */
#include "game/Keys.h"
#include "game/Random.h"
#include "game/SnakeGame.h"
#include "tests/game/FakeGameHost.h"
#include "tests/game/GameSetup.h"
#include "tests/game/Invariants.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace gametest {
namespace {

// Host and game are new at each call, so no earlier draws or timer state can affect the result.
Cell FirstFood(int64_t seconds) {
    FakeGameHost host;
    host.Seconds = seconds;
    game::SnakeGame game(host);
    game.NewGame();
    return Cell{game.FoodX, game.FoodY};
}

void ExpectFreshGame(const game::SnakeGame& game, const FakeGameHost& host) {
    EXPECT_TRUE(HoldsInvariants(game));
    EXPECT_EQ(game.Score, 0);
    EXPECT_EQ(host.ScoreText, "0");
    EXPECT_TRUE(host.Enabled);
    EXPECT_EQ(host.Interval, 150);
    EXPECT_EQ(game.Direction, game::kHeadingRight);
    EXPECT_EQ(game.CanTurnLeft, 0);
    EXPECT_EQ(game.CanTurnRight, 0);
    EXPECT_EQ(game.CanTurnUp, 1);
    EXPECT_EQ(game.CanTurnDown, 1);
    EXPECT_EQ(game.Growth, 0);
    EXPECT_EQ(game.PrizeCount, 0);
    // The segment reads below need two entries, so a wrong Length ends this helper here.
    ASSERT_EQ(game.Length, 2);
    EXPECT_EQ((Cell{game.SegX[0], game.SegY[0]}), (Cell{9, 10}));
    EXPECT_EQ((Cell{game.SegX[1], game.SegY[1]}), (Cell{10, 10}));
    // Snake and food only.
    EXPECT_EQ(CountCells(game, game::CellEmpty), 2000 - 3);
}

TEST_F(GameTest, StartsWithTheSnakeAtTenTenHeadingRight) {
    ExpectFreshGame(game_, host_);
}

// SetUp has already started one game and cleared its calls, so the record holds just this second
// start.
TEST_F(GameTest, StartDrawsTheBackgroundFirstAndNoSprites) {
    game_.NewGame();
    ASSERT_FALSE(host_.Calls.empty());
    EXPECT_EQ(host_.Calls.front().Call, HostCall::Background);
    EXPECT_EQ(host_.Count(HostCall::Sprites), 0);
}

TEST_F(GameTest, NewGameMidGameResetsEverythingAtOnce) {
    // Leave a long, fast, growing snake with points, a prize on the board and a new heading.
    for (int food = 0; food < 6; ++food) {
        SteerSerpentine(game_);
        MakeAhead(game_, game::CellFood);
        game_.Timer1Timer();
    }
    SteerSerpentine(game_);
    MakeAhead(game_, game::CellPrizeSlower);
    game_.Timer1Timer();
    // The prize goes ahead of the snake, which then turns down and leaves it uneaten. The food is
    // placed after the turn because MakeAhead goes by the current Direction. No tick follows, so
    // prize and growth are still pending when the game restarts.
    MakeAhead(game_, game::CellPrizeGrow);
    game_.Steer(game::kKeyDown);
    MakeAhead(game_, game::CellFood);
    // Each of these values must differ from a fresh game, or the reset below would prove nothing
    // about it.
    ASSERT_TRUE(HoldsInvariants(game_));
    ASSERT_GT(game_.Score, 0);
    ASSERT_NE(host_.Interval, 150);
    ASSERT_GT(game_.Growth, 0);
    ASSERT_EQ(game_.PrizeCount, 5);
    ASSERT_TRUE(host_.Enabled);

    host_.Calls.clear();
    game_.NewGame();
    ExpectFreshGame(game_, host_);
    EXPECT_EQ(host_.Count(HostCall::Sprites), 0);
}

TEST_F(GameTest, FirstFoodIsNeverOnTheSnake) {
    for (int64_t second = 0; second < 3000; ++second) {
        const Cell food = FirstFood(second);
        ASSERT_FALSE(food == (Cell{10, 10}) || food == (Cell{9, 10})) << "second " << second;
    }
}

TEST(NewGameTest, FoodIsTheFirstFreeCellDrawnColumnThenRow) {
    // Find a second whose first draw pair lands on the snake, so the search must draw again.
    for (int64_t second = 0; second < 1'000'000; ++second) {
        game::Random random;
        random.Seed(static_cast<uint32_t>(second));
        const int32_t x = random.Next() % 50;
        const int32_t y = random.Next() % 40;
        // Only 2 of the 2000 cells belong to the snake, so about one second in a thousand passes
        // this test. The limit of a million leaves ample room.
        if (y != 10 || (x != 9 && x != 10)) {
            continue;
        }
        const int32_t nextX = random.Next() % 50;
        const int32_t nextY = random.Next() % 40;
        // The second pair has to be free, since otherwise the game would draw a third time and the
        // expected cell would be wrong.
        ASSERT_FALSE(nextY == 10 && (nextX == 9 || nextX == 10));
        EXPECT_EQ(FirstFood(second), (Cell{nextX, nextY}));
        return;
    }
    FAIL() << "no second found whose first draw hits the snake";
}

// Both games share one host and so one clock, but also one timer and score text. For that reason
// only positions, prize counts and codes are compared.
TEST(NewGameTest, SameSecondGivesTheSameSeedAndFirstFood) {
    FakeGameHost host;
    host.Seconds = 1'234'567;
    game::SnakeGame first(host);
    game::SnakeGame second(host);
    first.NewGame();
    second.NewGame();
    EXPECT_EQ((Cell{first.FoodX, first.FoodY}), (Cell{second.FoodX, second.FoodY}));

    // The same draws follow: every food of the two games lands on the same cell.
    for (int food = 0; food < 20; ++food) {
        for (game::SnakeGame* game : {&first, &second}) {
            SteerSerpentine(*game);
            // MakeAhead picks its spare cell by scanning the board. The two boards are equal at
            // this point, so it changes both games in the same way and uses no draws.
            MakeAhead(*game, game::CellFood);
            game->Timer1Timer();
        }
        ASSERT_EQ((Cell{first.FoodX, first.FoodY}), (Cell{second.FoodX, second.FoodY}));
        ASSERT_EQ(first.PrizeCount, second.PrizeCount);
        // The prize coordinates are compared only while a prize is on the board.
        if (first.PrizeCount == 5) {
            ASSERT_EQ((Cell{first.PrizeX, first.PrizeY}), (Cell{second.PrizeX, second.PrizeY}));
            ASSERT_EQ(first.Board[first.PrizeX][first.PrizeY],
                      second.Board[second.PrizeX][second.PrizeY]);
        }
    }
}

TEST(NewGameTest, SeedComesFromTheClockAtEveryNewGame) {
    std::set<std::pair<int32_t, int32_t>> foods;
    for (int64_t second = 100; second < 120; ++second) {
        const Cell food = FirstFood(second);
        foods.insert({food.X, food.Y});
    }
    // Twenty seeds should give mostly different cells. The bound of 10 allows for chance repeats
    // but fails if the clock is ignored.
    EXPECT_GT(foods.size(), 10u);

    // A game replayed in the same second starts over from the same seed, however many draws
    // the game before it used.
    FakeGameHost host;
    host.Seconds = 42;
    game::SnakeGame game(host);
    game.NewGame();
    // Ten eaten foods move the generator well past its start. Without a new seed, the next game
    // would carry on from there and its food would most likely differ from FirstFood(42).
    for (int food = 0; food < 10; ++food) {
        SteerSerpentine(game);
        MakeAhead(game, game::CellFood);
        game.Timer1Timer();
    }
    game.NewGame();
    EXPECT_EQ((Cell{game.FoodX, game.FoodY}), FirstFood(42));
}

using tanglepath::test::PrintTo;

// The timer as NewGame finds it, and whether its period is expected to start afresh.
struct TimerCase {
    const char* Name;
    bool Enabled;
    int32_t Interval;
    bool Restarted;
};

class NewGameTimerTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(NewGameTimerTest, KeepsARunningPeriodOnlyWhenNothingChanges) {
    const TimerCase& c = GetParam();
    FakeGameHost host;
    // These are direct writes, not setter calls, so Restarts is still 0 when NewGame begins.
    host.Enabled = c.Enabled;
    host.Interval = c.Interval;
    game::SnakeGame game(host);
    game.NewGame();
    EXPECT_TRUE(host.Enabled);
    EXPECT_EQ(host.Interval, 150);
    // The exact number depends on the order of the setter calls. Stopped at 40 ms, setting the
    // interval first gives one restart and enabling first gives two, so the test asks only whether
    // there was one.
    EXPECT_EQ(host.Restarts > 0, c.Restarted);
}

INSTANTIATE_TEST_SUITE_P(Timer, NewGameTimerTest,
                         ::testing::Values(TimerCase{"RunningAt150", true, 150, false},
                                           TimerCase{"RunningFaster", true, 148, true},
                                           TimerCase{"StoppedAt150", false, 150, true},
                                           TimerCase{"StoppedFaster", false, 40, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace gametest
