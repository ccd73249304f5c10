/*
 * Drives single ticks and checks what each does to the snake, score, speed and the order of host
 * calls. A test prepares the state, often by laying a chosen cell ahead of the head, then calls
 * Timer1Timer and compares the game with what the fake host recorded. Ticks that end the game go
 * through one helper, which demands that only the ending happened. Tables of cases cover the
 * walls, the effect of each cell and the pace of growth.
 */
#include "game/Keys.h"
#include "game/SnakeGame.h"
#include "tests/game/FakeGameHost.h"
#include "tests/game/GameSetup.h"
#include "tests/game/Invariants.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace gametest {
namespace {

using game::kKeyDown;
using game::kKeyLeft;
using game::kKeyUp;

// The state a game-ending tick must leave untouched.
struct Snapshot {
    // Copies the arrays whole, including segment entries past Length, so a stray write beyond the
    // live snake shows up too.
    explicit Snapshot(const game::SnakeGame& game)
        : length(game.Length), growth(game.Growth), score(game.Score), prizeCount(game.PrizeCount) {
        std::memcpy(board, game.Board, sizeof board);
        std::memcpy(segX, game.SegX, sizeof segX);
        std::memcpy(segY, game.SegY, sizeof segY);
    }
    // NextX and NextY are not compared, because a fatal tick does set them: they tell which cell
    // it aimed at, and callers check that.
    bool SameAs(const game::SnakeGame& game) const {
        return length == game.Length && growth == game.Growth && score == game.Score &&
               prizeCount == game.PrizeCount && std::memcmp(board, game.Board, sizeof board) == 0 &&
               std::memcmp(segX, game.SegX, sizeof segX) == 0 &&
               std::memcmp(segY, game.SegY, sizeof segY) == 0;
    }

    int32_t length, growth, score, prizeCount;
    int32_t board[game::kBoardWidth][game::kBoardHeight];
    int32_t segX[game::kMaxSegments];
    int32_t segY[game::kMaxSegments];
};

const std::vector<HostCall> kEndOfGame = {HostCall::TimerDisabled, HostCall::GameOver,
                                          HostCall::RecordScore};

// Runs one tick and checks that it ended the game and nothing else.
void ExpectTickEndsGame(game::SnakeGame& game, FakeGameHost& host) {
    const Snapshot before(game);
    // Dropping earlier calls lets the exact comparison below reject any drawing by the fatal tick
    // as well as a wrong order.
    host.Calls.clear();
    game.Timer1Timer();
    EXPECT_FALSE(host.Enabled);
    EXPECT_EQ(host.CallKinds(), kEndOfGame);
    EXPECT_TRUE(before.SameAs(game));
}

TEST_F(GameTest, FirstTickMovesTheHeadToElevenTen) {
    // Different clock values start different games; the first move must be the same in all of
    // them.
    for (const int64_t second : {0, 1, 2, 3, 1'700'000'000}) {
        host_.Seconds = second;
        game_.NewGame();
        host_.Calls.clear();
        game_.Timer1Timer();
        EXPECT_EQ((Cell{game_.NextX, game_.NextY}), (Cell{11, 10}));
        EXPECT_EQ(Head(game_), (Cell{11, 10}));
        // The cell the head left becomes body.
        EXPECT_EQ(game_.Board[10][10], game::CellBody);
        EXPECT_TRUE(HoldsInvariants(game_));

        // The background goes down before the snake moves, the sprites after.
        const std::vector<HostCall> kinds = host_.CallKinds();
        ASSERT_GE(kinds.size(), 2u);
        EXPECT_EQ(host_.Calls.front().Call, HostCall::Background);
        // The host notes the head's position at each call, so the old cell here and the new one at
        // the last call prove that the move happened between the two.
        EXPECT_EQ((Cell{host_.Calls.front().HeadX, host_.Calls.front().HeadY}), (Cell{10, 10}));
        EXPECT_EQ(host_.Calls.back().Call, HostCall::Sprites);
        EXPECT_EQ((Cell{host_.Calls.back().HeadX, host_.Calls.back().HeadY}), (Cell{11, 10}));
    }
}

using tanglepath::test::PrintTo;

// FatalTick counts from 1 and is the tick that would leave the board; the ticks before it must all
// survive.
struct WallCase {
    const char* Name;
    std::vector<int> KeysBeforeFirstTick;
    std::vector<int> KeysAfterFirstTick;
    int FatalTick;
};

class WallTest : public GameTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, TheBoardDoesNotWrap) {
    const WallCase& c = GetParam();
    for (const int64_t second : {5, 6, 7, 8}) {
        host_.Seconds = second;
        game_.NewGame();
        for (int tick = 1; tick < c.FatalTick; ++tick) {
            // The keys apply to one tick only; other ticks loop over an empty vector. The
            // conditional makes a temporary, which the range-for keeps alive for the whole loop.
            for (const int key : tick == 1 ? c.KeysBeforeFirstTick : std::vector<int>{}) {
                game_.Steer(key);
            }
            for (const int key : tick == 2 ? c.KeysAfterFirstTick : std::vector<int>{}) {
                game_.Steer(key);
            }
            game_.Timer1Timer();
            ASSERT_TRUE(host_.Enabled) << "tick " << tick << ", second " << second;
        }
        ExpectTickEndsGame(game_, host_);
        // The board spans 0 to 49 across and 0 to 39 down. The target must lie outside it, which
        // rules out an ending on the body.
        const bool offBoard =
            game_.NextX < 0 || game_.NextX > 49 || game_.NextY < 0 || game_.NextY > 39;
        EXPECT_TRUE(offBoard);
    }
}

// The head starts at (10,10). Going right it reaches column 49 on tick 39 and fails on tick 40; up
// it reaches row 0 on tick 10, down row 39 on tick 29. Left is refused at the start, so that case
// spends tick 1 going up, reaches column 0 on tick 11 and fails on tick 12.
INSTANTIATE_TEST_SUITE_P(Walls, WallTest,
                         ::testing::Values(WallCase{"Right", {}, {}, 40},
                                           WallCase{"Up", {kKeyUp}, {}, 11},
                                           WallCase{"Down", {kKeyDown}, {}, 30},
                                           WallCase{"Left", {kKeyUp}, {kKeyLeft}, 12}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GameTest, FoodAndPrizeOnTheWayDoNotDelayTheWall) {
    // Eating never costs a move: 39 ticks take the head from column 10 to 49 whatever lies on the
    // way.
    for (int tick = 1; tick < 40; ++tick) {
        if (tick == 5) {
            MakeAhead(game_, game::CellPrizeGrow);
        } else if (tick == 12 || tick == 20) {
            MakeAhead(game_, game::CellFood);
        } else if (tick == 30) {
            MakeAhead(game_, game::CellPrizeSlower);
        }
        game_.Timer1Timer();
        ASSERT_TRUE(host_.Enabled) << "tick " << tick;
    }
    EXPECT_EQ(Head(game_), (Cell{49, 10}));
    EXPECT_GT(game_.Length, 2);
    ExpectTickEndsGame(game_, host_);
}

TEST_F(GameTest, MovingIntoTheTailCellEndsTheGame) {
    // A square: the head at (11,10) heading down onto the tail at (11,11), no growth pending.
    SetBoard(game_, {{11, 11}, {10, 11}, {10, 10}, {11, 10}}, Cell{30, 30});
    SetHeading(game_, game::kHeadingDown);
    ASSERT_TRUE(HoldsInvariants(game_));
    // With growth pending the tail would stay put anyway. At 0 the tail would be about to leave,
    // and the test shows that its cell still counts as body when the head enters.
    ASSERT_EQ(game_.Growth, 0);
    ExpectTickEndsGame(game_, host_);
    EXPECT_EQ((Cell{game_.NextX, game_.NextY}), (Cell{11, 11}));
}

// Left is refused while heading right, but Up opens it even though the snake has not moved yet.
// The head at (10,10) then aims at its own neck at (9,10).
TEST_F(GameTest, TwoKeysWithinOneTickTurnIntoTheNeckAndEndTheGame) {
    game_.Steer(kKeyUp);
    game_.Steer(kKeyLeft);
    ASSERT_EQ(game_.Direction, game::kHeadingLeft);
    ExpectTickEndsGame(game_, host_);
    EXPECT_EQ((Cell{game_.NextX, game_.NextY}), (Cell{9, 10}));
}

TEST_F(GameTest, EndGameStopsTheTimerBeforeRecording) {
    game_.Score = 123;
    host_.ScoreText = "123";
    game_.EndGame();
    ASSERT_EQ(host_.CallKinds(), kEndOfGame);
    // Entries 1 and 2 are GameOver and RecordScore. Each holds the timer state at the moment of
    // the call, which must already be stopped.
    EXPECT_FALSE(host_.Calls[1].TimerRunning);
    EXPECT_FALSE(host_.Calls[2].TimerRunning);
    EXPECT_EQ(host_.ScoreText, "123");
}

// Expected results of one tick onto a cell holding Code. LengthAfter and GrowthAfter include the
// segment that the same tick already adds.
struct EffectCase {
    const char* Name;
    int32_t Code;
    int32_t IntervalBefore;
    int32_t IntervalAfter;
    bool Restarted;
    int32_t ScoreGain;
    int32_t LengthAfter;
    int32_t GrowthAfter;
    int32_t PrizeCountAfter;
};

class EffectTest : public GameTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectTest, AppliesTheCellAndMoves) {
    const EffectCase& c = GetParam();
    host_.Interval = c.IntervalBefore;
    // A score other than 0 tells adding points from overwriting the score.
    game_.Score = 10;
    MakeAhead(game_, c.Code);
    game_.Timer1Timer();

    EXPECT_TRUE(host_.Enabled);
    EXPECT_EQ(host_.Interval, c.IntervalAfter);
    // The timer restarts only when the interval really changes, so at the floor of 2 neither food
    // nor the faster prize restarts it.
    EXPECT_EQ(host_.Restarts > 0, c.Restarted);
    EXPECT_EQ(game_.Score, 10 + c.ScoreGain);
    EXPECT_EQ(game_.Length, c.LengthAfter);
    EXPECT_EQ(game_.Growth, c.GrowthAfter);
    EXPECT_EQ(game_.PrizeCount, c.PrizeCountAfter);
    EXPECT_EQ(Head(game_), (Cell{11, 10}));
    EXPECT_EQ(host_.Count(HostCall::Sprites), 1);
    EXPECT_TRUE(HoldsInvariants(game_));
    if (c.ScoreGain != 0) {
        EXPECT_EQ(host_.ScoreText, std::to_string(game_.Score));
    }
}

// Food adds four segments and one is used at once, so length goes from 2 to 3 and growth is 3; the
// grow prize adds ten and leaves 9. The faster prize takes 50 but stops at 2: 54 gives 4 and 52
// gives 2.
INSTANTIATE_TEST_SUITE_P(
    Cells, EffectTest,
    ::testing::Values(EffectCase{"Empty", game::CellEmpty, 150, 150, false, 0, 2, 0, 0},
                      EffectCase{"FoodAt150", game::CellFood, 150, 148, true, 4, 3, 3, 1},
                      EffectCase{"FoodAt4", game::CellFood, 4, 2, true, 4, 3, 3, 1},
                      EffectCase{"FoodAt2", game::CellFood, 2, 2, false, 4, 3, 3, 1},
                      EffectCase{"FasterAt150", game::CellPrizeFaster, 150, 100, true, 0, 2, 0, 0},
                      EffectCase{"FasterAt54", game::CellPrizeFaster, 54, 4, true, 0, 2, 0, 0},
                      EffectCase{"FasterAt52", game::CellPrizeFaster, 52, 2, true, 0, 2, 0, 0},
                      EffectCase{"FasterAt2", game::CellPrizeFaster, 2, 2, false, 0, 2, 0, 0},
                      EffectCase{"SlowerAt2", game::CellPrizeSlower, 2, 52, true, 0, 2, 0, 0},
                      EffectCase{"SlowerAt150", game::CellPrizeSlower, 150, 200, true, 0, 2, 0, 0},
                      EffectCase{"SlowerHasNoCeiling", game::CellPrizeSlower, 5000, 5050, true, 0,
                                 2, 0, 0},
                      EffectCase{"Grow", game::CellPrizeGrow, 150, 150, false, 0, 3, 9, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PointsPrizeTest, AddsZeroTo49Points) {
    // Both start outside the range 0 to 49, so the first gain replaces them.
    int32_t lowest = 1000;
    int32_t highest = -1;
    // Each clock value is a new game with its own draw; 500 of them are enough to meet both ends
    // of the range.
    for (int64_t second = 0; second < 500; ++second) {
        FakeGameHost host;
        host.Seconds = second;
        game::SnakeGame game(host);
        game.NewGame();
        game.Score = 8;
        MakeAhead(game, game::CellPrizePoints);
        game.Timer1Timer();
        const int32_t gain = game.Score - 8;
        ASSERT_GE(gain, 0);
        ASSERT_LE(gain, 49);
        ASSERT_EQ(host.ScoreText, std::to_string(game.Score));
        ASSERT_EQ(game.PrizeCount, 0);
        lowest = std::min(lowest, gain);
        highest = std::max(highest, gain);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 49);
}

// Each tick eats, so the snake gains a segment per tick and needs the serpentine path to keep
// clear of itself and the walls for 80 foods.
TEST_F(GameTest, EachFoodTakesTwoMillisecondsDownToTwoAndStays) {
    for (int food = 1; food <= 80; ++food) {
        SteerSerpentine(game_);
        MakeAhead(game_, game::CellFood);
        // Cleared for each food so the count below belongs to this tick alone.
        host_.Restarts = 0;
        game_.Timer1Timer();
        ASSERT_TRUE(host_.Enabled) << "food " << food;
        ASSERT_EQ(game_.Score, 4 * food);
        ASSERT_EQ(host_.ScoreText, std::to_string(4 * food));
        ASSERT_EQ(host_.Interval, std::max(150 - 2 * food, 2)) << "food " << food;
        // Food 74 brings the interval to 150 - 148 = 2. Foods 75 to 80 leave it there, so the
        // timer is not restarted again.
        ASSERT_EQ(host_.Restarts, food <= 74 ? 1 : 0) << "food " << food;
        ASSERT_TRUE(HoldsInvariants(game_));
    }
}

// Cells and Lengths run in step: entry i is the cell entered on tick i + 1 and the length after
// it.
struct GrowthCase {
    const char* Name;
    std::string Cells; // ahead of each tick: F food, G grow prize, . empty
    std::vector<int32_t> Lengths;
};

class GrowthTest : public GameTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(GrowthTest, OneSegmentPerTickUntilUsedUp) {
    const GrowthCase& c = GetParam();
    ASSERT_EQ(c.Cells.size(), c.Lengths.size());
    for (size_t tick = 0; tick < c.Cells.size(); ++tick) {
        const char cell = c.Cells[tick];
        // The cell is set for '.' as well, so that a food placed by the game cannot feed the snake
        // on that tick.
        MakeAhead(game_, cell == 'F'   ? game::CellFood
                         : cell == 'G' ? game::CellPrizeGrow
                                       : game::CellEmpty);
        game_.Timer1Timer();
        ASSERT_EQ(game_.Length, c.Lengths[tick]) << "tick " << tick + 1;
        ASSERT_TRUE(HoldsInvariants(game_));
    }
    EXPECT_EQ(game_.Growth, 0);
}

// Growth adds up when eaten on top of pending growth: F.F ends at 2 + 4 + 4 = 10 and F.G at 2 + 4
// + 10 = 16. The repeated last length shows that growing stops.
INSTANTIATE_TEST_SUITE_P(
    Growth, GrowthTest,
    ::testing::Values(GrowthCase{"OneFood", "F....", {3, 4, 5, 6, 6}},
                      GrowthCase{"FoodWhileGrowing", "F.F......", {3, 4, 5, 6, 7, 8, 9, 10, 10}},
                      GrowthCase{"GrowPrize", "G..........", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12}},
                      GrowthCase{"FoodThenGrowPrize",
                                 "F.G............",
                                 {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace gametest
