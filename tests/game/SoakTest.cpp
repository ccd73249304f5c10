/*
 * Plays a million ticks with a mix of food-seeking and random steering and checks the game's
 * invariants after each one. Before a tick the test notes what lies ahead of the head; afterwards
 * it uses that note to judge why a game ended and what was eaten. A tally then proves that the run
 * reached long snakes, both kinds of ending, all prize kinds and the extremes of speed. One
 * fixed-seed generator makes the choices, so a failing tick number can be reproduced.
 */
#include "game/Keys.h"
#include "game/SnakeGame.h"
#include "tests/game/FakeGameHost.h"
#include "tests/game/GameSetup.h"
#include "tests/game/Invariants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace gametest {
namespace {

constexpr int kArrowKeys[] = {game::kKeyLeft, game::kKeyUp, game::kKeyRight, game::kKeyDown};
// Indexed by Direction.
constexpr int kKeyFor[] = {game::kKeyUp, game::kKeyRight, game::kKeyDown, game::kKeyLeft};
// Indexed by direction like kKeyFor, with y growing downward: direction 0 is up, (0, -1), and
// direction 1 is right, (1, 0).
constexpr int kStepX[] = {0, 1, 0, -1};
constexpr int kStepY[] = {-1, 0, 1, 0};

// How many cells the head could still reach after stepping that way, counted up to `enough`;
// 0 for a fatal step.
int32_t Room(const game::SnakeGame& game, int32_t direction, int32_t enough) {
    const Cell head = Head(game);
    const Cell start{head.X + kStepX[direction], head.Y + kStepY[direction]};
    auto open = [&game](Cell c) {
        return c.X >= 0 && c.X < game::kBoardWidth && c.Y >= 0 && c.Y < game::kBoardHeight &&
               game.Board[c.X][c.Y] != game::CellBody && game.Board[c.X][c.Y] != game::CellHead;
    };
    if (!open(start)) {
        return 0;
    }
    // A flood fill from the first cell. Cells are marked when pushed, not when popped, so none
    // enters the stack twice and the count stays exact.
    bool seen[game::kBoardWidth][game::kBoardHeight] = {};
    Cell stack[game::kMaxSegments];
    int32_t top = 0;
    int32_t room = 0;
    stack[top++] = start;
    seen[start.X][start.Y] = true;
    // Stopping at `enough` saves filling the whole board, as the caller only asks whether the room
    // suffices.
    while (top > 0 && room < enough) {
        const Cell c = stack[--top];
        ++room;
        for (int32_t d = 0; d < 4; ++d) {
            const Cell next{c.X + kStepX[d], c.Y + kStepY[d]};
            if (open(next) && !seen[next.X][next.Y]) {
                seen[next.X][next.Y] = true;
                stack[top++] = next;
            }
        }
    }
    return room;
}

// Heads for the prize, or else the food, by the shorter way round, avoiding steps that leave
// too little room, so that snakes grow long and eat many foods and prizes.
void SteerForFood(game::SnakeGame& game, std::mt19937& rng) {
    const Cell head = Head(game);
    const Cell goal =
        game.PrizeCount == 5 ? Cell{game.PrizeX, game.PrizeY} : Cell{game.FoodX, game.FoodY};
    int32_t best = -1;
    int32_t bestScore = 0;
    for (int32_t turn = 0; turn < 3; ++turn) {
        // Adding 3 is a step back modulo 4. Heading right (1) gives 0, 1 and 2: up, right and
        // down. The reverse is left out.
        const int32_t direction = (game.Direction + 3 + turn) % 4; // left, straight, right
        // Room for the whole snake, its pending growth and a small margin.
        const int32_t enough = game.Length + game.Growth + 4;
        const int32_t room = Room(game, direction, enough);
        const int32_t distance = std::abs(head.X + kStepX[direction] - goal.X) +
                                 std::abs(head.Y + kStepY[direction] - goal.Y);
        // A roomy step scores below 200 on this board, so a cramped one, at 8,000 or more, is
        // taken only if all three are cramped. Among those, more room lowers the score: a fatal
        // step costs 10,000, one with 30 cells 9,970.
        const int32_t cramped = room < enough ? 10'000 - room : 0;
        // The three distances differ by 0 or 2, which doubling makes 0 or 4, so between roomy
        // steps the random bit only breaks ties.
        const int32_t score = cramped + distance * 2 + static_cast<int32_t>(rng() % 2);
        if (best < 0 || score < bestScore) {
            best = direction;
            bestScore = score;
        }
    }
    game.Steer(kKeyFor[best]);
}

struct Tally {
    int Games = 0;
    int RestartsMidGame = 0;
    int Foods = 0;
    int Prizes[game::kPrizeKinds] = {};
    int WallEnds = 0;
    int BodyEnds = 0;
    int32_t LongestSnake = 0;
    // Both extremes start at 150, the interval of a new game, so the final checks pass only if
    // play moved it both ways.
    int32_t FastestInterval = 150;
    int32_t SlowestInterval = 150;
};

TEST(SoakTest, EveryInvariantHoldsAfterEveryTickOfAMillion) {
    std::mt19937 rng(20240611);
    FakeGameHost host;
    game::SnakeGame game(host);
    Tally tally;
    game.NewGame();
    bool seeking = true;
    int32_t previousLength = game.Length;

    for (int tick = 0; tick < 1'000'000; ++tick) {
        // Besides restarting ended games, this cuts off a running one about once in 20,000 ticks,
        // some 50 times in the run.
        if (!host.Enabled || rng() % 20'000 == 0) {
            // Must be read before NewGame, which enables the timer again.
            tally.RestartsMidGame += host.Enabled ? 1 : 0;
            host.Seconds += rng() % 3;
            game.NewGame();
            ASSERT_TRUE(HoldsInvariants(game)) << "new game before tick " << tick;
            seeking = rng() % 4 != 0;
            // A new snake is short again; without this reset the check that length never drops
            // would fail.
            previousLength = game.Length;
            ++tally.Games;
        }

        if (seeking && rng() % 20 != 0) {
            SteerForFood(game, rng);
        } else {
            // Two presses before one tick can turn the head back into its neck, one of the ways a
            // game ends on the body.
            for (uint32_t presses = rng() % 3; presses > 0; --presses) {
                // Now and then a key that is not an arrow.
                game.Steer(rng() % 10 == 0 ? 27 + static_cast<int>(rng() % 20)
                                           : kArrowKeys[rng() % 4]);
            }
        }

        // Taken before the tick, which moves the head and overwrites the cell it enters.
        const Cell ahead = Ahead(game);
        const bool onBoard = ahead.X >= 0 && ahead.X < game::kBoardWidth && ahead.Y >= 0 &&
                             ahead.Y < game::kBoardHeight;
        // A cell off the board must not index the array; it counts as empty, so neither food nor
        // prize is tallied for it.
        const int32_t code = onBoard ? game.Board[ahead.X][ahead.Y] : game::CellEmpty;

        host.Calls.clear();
        game.Timer1Timer();
        ASSERT_TRUE(HoldsInvariants(game)) << "tick " << tick;

        if (host.Enabled) {
            ASSERT_GE(game.Length, previousLength) << "tick " << tick;
            // The interval starts even and changes by 2 or 50, so an odd value would mean a wrong
            // step.
            ASSERT_EQ(host.Interval % 2, 0);
            ASSERT_GE(host.Interval, 2);
            ASSERT_EQ(host.Calls.back().Call, HostCall::Sprites);
        } else {
            ASSERT_EQ(host.Count(HostCall::RecordScore), 1) << "tick " << tick;
            ASSERT_EQ(host.Count(HostCall::Sprites), 0);
            // With the timer stopped, the cell noted before the tick must explain it: either a
            // wall or a body cell.
            ASSERT_TRUE(!onBoard || code == game::CellBody) << "tick " << tick;
            tally.WallEnds += onBoard ? 0 : 1;
            tally.BodyEnds += onBoard ? 1 : 0;
        }
        previousLength = game.Length;
        tally.Foods += code == game::CellFood ? 1 : 0;
        if (game::IsPrizeCode(code)) {
            ++tally.Prizes[code - game::CellPrizePoints];
        }
        tally.LongestSnake = std::max(tally.LongestSnake, game.Length);
        tally.FastestInterval = std::min(tally.FastestInterval, host.Interval);
        tally.SlowestInterval = std::max(tally.SlowestInterval, host.Interval);
    }

    // The run reached every rule, not only the walls.
    EXPECT_GT(tally.Games, 1000);
    EXPECT_GT(tally.RestartsMidGame, 10);
    EXPECT_GT(tally.Foods, 10'000);
    for (int kind = 0; kind < game::kPrizeKinds; ++kind) {
        EXPECT_GT(tally.Prizes[kind], 100) << "prize kind " << kind;
    }
    EXPECT_GT(tally.WallEnds, 100);
    EXPECT_GT(tally.BodyEnds, 100);
    EXPECT_GT(tally.LongestSnake, 100);
    EXPECT_EQ(tally.FastestInterval, 2);
    EXPECT_GT(tally.SlowestInterval, 150);
}

} // namespace
} // namespace gametest
