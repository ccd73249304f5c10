/*
 * Checks ticks and cell searches on a board with one free cell or none. The parameterized test
 * builds a nearly full board, lets the snake eat once and compares score, timer, calls and
 * positions with the case. The other two tests follow the random draws: one replays them with its
 * own generator, the other compares the game with a twin started at the same second. Both depend
 * on equal seeds and on setup code that draws nothing.
 */
#include "game/Random.h"
#include "game/SnakeGame.h"
#include "tests/game/FakeGameHost.h"
#include "tests/game/GameSetup.h"
#include "tests/game/Invariants.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gametest {
namespace {

using tanglepath::test::PrintTo;

// One board before the tick and the result expected after it. A count going from 4 to 5 places a
// prize, and that prize gets its cell before the food does: with 1998 segments it takes (0, 0),
// the food finds nothing and the game ends. A prize that finds no cell leaves the count at 4.
struct FullCase {
    const char* Name;
    int32_t Length;
    int32_t PrizeCountBefore; // 5 puts a prize on the one cell a 1998-segment snake leaves
    bool GameEnds;
    int32_t PrizeCountAfter;
    bool PrizeAfter; // a prize on (0, 0) afterwards
};

// The snake fills the serpentine path up to (49, 1) and heads up into the food on (49, 0), the
// path's last cell; a 1998-segment snake leaves the path's first cell, (0, 0), to spare.
void FillAlongPath(game::SnakeGame& game, int32_t length) {
    // The last path cell is kept for the food, so length can be at most 1999. For 1998 the slice
    // runs from index 1 to index 1998, which is the head at (49, 1); for 1999 it starts at index
    // 0.
    const std::vector<Cell> path = SerpentinePath();
    SetBoard(game, std::vector<Cell>(path.end() - 1 - length, path.end() - 1), path.back());
    SetHeading(game, game::kHeadingUp);
}

class FullBoardTest : public GameTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullBoardTest, EatingOnAFullBoardEndsTheGameWithoutMoving) {
    const FullCase& c = GetParam();
    const Cell food{49, 0};
    const Cell head{49, 1};
    FillAlongPath(game_, c.Length);
    // The prize must be set after FillAlongPath, because SetBoard empties the board and sets
    // PrizeCount to 0.
    game_.PrizeCount = c.PrizeCountBefore;
    if (c.PrizeCountBefore == 5) {
        game_.PrizeX = 0;
        game_.PrizeY = 0;
        game_.Board[0][0] = game::CellPrizeFaster;
    }
    game_.Score = 100;
    host_.Interval = 60;
    ASSERT_TRUE(HoldsInvariants(game_));
    // Only a 1998-segment snake without a prize leaves a free cell; in the other cases (0, 0)
    // holds the tail or the prize.
    ASSERT_EQ(CountCells(game_, game::CellEmpty), game_.Board[0][0] == game::CellEmpty ? 1 : 0);

    host_.Calls.clear();
    game_.Timer1Timer();

    EXPECT_TRUE(HoldsInvariants(game_));
    // The board is full either way: 1999 segments and the food, or 1998 segments, the food and the
    // prize, make 2000.
    EXPECT_EQ(CountCells(game_, game::CellEmpty), 0);
    // The food is scored and the timer sped up even when the same tick ends the game.
    EXPECT_EQ(game_.Score, 104);
    EXPECT_EQ(host_.ScoreText, "104");
    EXPECT_EQ(host_.Interval, 58);
    EXPECT_EQ(game_.PrizeCount, c.PrizeCountAfter);
    EXPECT_EQ(game::IsPrizeCode(game_.Board[0][0]), c.PrizeAfter);
    if (c.PrizeAfter) {
        EXPECT_EQ((Cell{game_.PrizeX, game_.PrizeY}), (Cell{0, 0}));
    }
    if (c.GameEnds) {
        EXPECT_FALSE(host_.Enabled);
        EXPECT_EQ(host_.Count(HostCall::GameOver), 1);
        EXPECT_EQ(host_.Count(HostCall::RecordScore), 1);
        EXPECT_EQ(host_.Calls.back().Call, HostCall::RecordScore);
        // The snake stays put, so nothing paints over the banner.
        EXPECT_EQ(host_.Count(HostCall::Background), 0);
        EXPECT_EQ(host_.Count(HostCall::Sprites), 0);
        EXPECT_EQ(Head(game_), head);
        EXPECT_EQ(game_.Length, c.Length);
        EXPECT_EQ((Cell{game_.FoodX, game_.FoodY}), food);
    } else {
        // The food takes the one cell left; the prize's, when it vanished on this tick.
        EXPECT_TRUE(host_.Enabled);
        EXPECT_EQ(host_.Count(HostCall::GameOver), 0);
        EXPECT_EQ(host_.Calls.back().Call, HostCall::Sprites);
        EXPECT_EQ(Head(game_), food);
        EXPECT_EQ(game_.Length, c.Length + 1);
        EXPECT_EQ((Cell{game_.FoodX, game_.FoodY}), (Cell{0, 0}));
    }

    // A new game must also recover from a full board and a stopped timer.
    game_.NewGame();
    EXPECT_TRUE(HoldsInvariants(game_));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FullBoardTest,
    ::testing::Values(FullCase{"Snake1999NoFreeCellForFood", 1999, 2, true, 3, false},
                      FullCase{"Snake1999NoFreeCellForPrize", 1999, 4, true, 4, false},
                      FullCase{"Snake1998PrizeTakesTheLastCell", 1998, 4, true, 5, true},
                      FullCase{"Snake1998FoodTakesTheLastCell", 1998, 1, false, 2, false},
                      FullCase{"Snake1998FoodTakesTheVanishedPrizeCell", 1998, 5, false, 1, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The kind is one more draw modulo 4, taken after the search has hit a free cell. Drawn earlier,
// it would shift the later draws, yet could still match by chance, so several seeds are tried.
TEST(PrizeDrawTest, PrizeKindIsDrawnAfterItsCell) {
    for (const int64_t second : {11, 12, 13, 14, 15}) {
        FakeGameHost host;
        host.Seconds = second;
        game::SnakeGame game(host);
        game.NewGame();

        // Follow the game's draws: the first food, then the prize's cell, the only free one.
        game::Random draws;
        // The game seeds itself from the host's seconds in NewGame, so this generator runs in step
        // with it as long as each draw is copied here.
        draws.Seed(static_cast<uint32_t>(second));
        for (;;) {
            const int32_t x = draws.Next() % 50;
            const int32_t y = draws.Next() % 40;
            if (y != 10 || (x != 9 && x != 10)) {
                ASSERT_EQ((Cell{game.FoodX, game.FoodY}), (Cell{x, y}));
                break;
            }
        }
        FillAlongPath(game, 1998);
        game.PrizeCount = 4;
        game.Timer1Timer();
        // Each pair that misses (0, 0) is a cell the game also had to reject, so the loop uses up
        // as many draws as the search did.
        for (;;) {
            const int32_t x = draws.Next() % 50;
            const int32_t y = draws.Next() % 40;
            if (x == 0 && y == 0) {
                break;
            }
        }
        EXPECT_EQ(game.Board[0][0], game::CellPrizePoints + draws.Next() % 4) << second;
    }
}

TEST_F(GameTest, SearchOnAFullBoardReportsNoCellAndDrawsNothing) {
    FakeGameHost twinHost;
    twinHost.Seconds = host_.Seconds;
    game::SnakeGame twin(twinHost);
    twin.NewGame();

    int32_t saved[game::kBoardWidth][game::kBoardHeight];
    // The board is copied as 2000 values in a row, 50 columns of 40. It has to be restored
    // exactly, since a difference from the twin's board could change which draw is accepted.
    std::copy(&game_.Board[0][0], &game_.Board[0][0] + 2000, &saved[0][0]);
    std::fill(&game_.Board[0][0], &game_.Board[0][0] + 2000, game::CellBody);
    EXPECT_FALSE(game_.PlaceAtRandomFreeCell().Found);
    std::copy(&saved[0][0], &saved[0][0] + 2000, &game_.Board[0][0]);

    // The failed search used no draws: both games go on to the same cell.
    const game::FreeCell cell = game_.PlaceAtRandomFreeCell();
    const game::FreeCell twinCell = twin.PlaceAtRandomFreeCell();
    ASSERT_TRUE(cell.Found);
    EXPECT_EQ((Cell{cell.X, cell.Y}), (Cell{twinCell.X, twinCell.Y}));
    // The search only reports a cell and leaves writing a code into it to its caller.
    EXPECT_EQ(game_.Board[cell.X][cell.Y], game::CellEmpty);
}

} // namespace
} // namespace gametest
