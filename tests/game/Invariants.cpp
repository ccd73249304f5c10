/*
 * Checks a game's whole state and reports the first rule it finds broken. Scalar ranges come
 * first, then the turn flags, the snake from tail to head, the food and the prize. Each accepted
 * snake or food cell is marked in a local grid, which exposes overlaps. A final count of occupied
 * cells finds leftovers that no field points to. The order matters, because the early checks make
 * the later array reads valid.
 */
#include "tests/game/Invariants.h"

#include <cstdlib>

namespace gametest {

namespace {

bool OnBoard(int32_t x, int32_t y) {
    return x >= 0 && x < game::kBoardWidth && y >= 0 && y < game::kBoardHeight;
}

} // namespace

::testing::AssertionResult HoldsInvariants(const game::SnakeGame& game) {
    using ::testing::AssertionFailure;
    // Length limits the reads of SegX and SegY below, so it is checked before them.
    if (game.Length < 2 || game.Length > game::kMaxSegments) {
        return AssertionFailure() << "Length " << game.Length;
    }
    if (game.Growth < 0) {
        return AssertionFailure() << "Growth " << game.Growth;
    }
    if (game.PrizeCount < 0 || game.PrizeCount > 5) {
        return AssertionFailure() << "PrizeCount " << game.PrizeCount;
    }
    if (game.Direction < 0 || game.Direction > 3) {
        return AssertionFailure() << "Direction " << game.Direction;
    }
    const bool horizontal =
        game.Direction == game::kHeadingLeft || game.Direction == game::kHeadingRight;
    // The flags must match exactly what SetHeading writes: left and right share one value, up and
    // down the opposite one.
    const uint8_t sideways = horizontal ? 0 : 1;
    if (game.CanTurnLeft != sideways || game.CanTurnRight != sideways ||
        game.CanTurnUp != 1 - sideways || game.CanTurnDown != 1 - sideways) {
        return AssertionFailure() << "turn flags disagree with Direction " << game.Direction;
    }

    bool taken[game::kBoardWidth][game::kBoardHeight] = {};
    for (int32_t i = 0; i < game.Length; ++i) {
        const int32_t x = game.SegX[i];
        const int32_t y = game.SegY[i];
        // The position must be on the board before it is used as an index into taken and Board.
        if (!OnBoard(x, y)) {
            return AssertionFailure() << "segment " << i << " off the board at " << x << "," << y;
        }
        if (taken[x][y]) {
            return AssertionFailure() << "segment " << i << " shares " << x << "," << y;
        }
        taken[x][y] = true;
        const int32_t expected = i == game.Length - 1 ? game::CellHead : game::CellBody;
        if (game.Board[x][y] != expected) {
            return AssertionFailure()
                   << "segment " << i << " at " << x << "," << y << " holds " << game.Board[x][y];
        }
        // The distances in X and Y must add up to 1. From (9, 10) to (10, 10) gives 1, while a
        // diagonal step gives 2 and a gap more.
        if (i > 0 && std::abs(x - game.SegX[i - 1]) + std::abs(y - game.SegY[i - 1]) != 1) {
            return AssertionFailure() << "segments " << i - 1 << " and " << i << " not adjacent";
        }
    }

    // The order of the conditions matters: OnBoard stops the evaluation before bad coordinates
    // reach an array.
    if (!OnBoard(game.FoodX, game.FoodY) || taken[game.FoodX][game.FoodY] ||
        game.Board[game.FoodX][game.FoodY] != game::CellFood) {
        return AssertionFailure() << "food at " << game.FoodX << "," << game.FoodY;
    }
    taken[game.FoodX][game.FoodY] = true;
    int32_t objects = game.Length + 1;

    // At other counts the prize coordinates are ignored, and a prize code still on the board shows
    // up in the count below.
    if (game.PrizeCount == 5) {
        if (!OnBoard(game.PrizeX, game.PrizeY) || taken[game.PrizeX][game.PrizeY] ||
            !game::IsPrizeCode(game.Board[game.PrizeX][game.PrizeY])) {
            return AssertionFailure() << "prize at " << game.PrizeX << "," << game.PrizeY;
        }
        ++objects;
    }

    // The cells checked above are distinct and none is empty, so the count proves that every
    // other cell is.
    int32_t occupied = 0;
    for (const auto& column : game.Board) {
        for (const int32_t cell : column) {
            occupied += cell != game::CellEmpty ? 1 : 0;
        }
    }
    // A fresh game has 2 segments and the food, so 3 cells; a prize makes it 4. A body code left
    // behind by the tail would give one too many.
    if (occupied != objects) {
        return AssertionFailure() << occupied << " cells taken, expected " << objects;
    }
    return ::testing::AssertionSuccess();
}

} // namespace gametest
