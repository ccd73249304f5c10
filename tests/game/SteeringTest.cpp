/*
 * Sends key sequences to the game without running a tick and checks the heading and the four turn
 * flags. The flags work in pairs: an accepted key opens the pair across its own axis and closes
 * the pair along it. A snake starts heading right, so only Up and Down are open at first.
 */
#include "game/Keys.h"
#include "game/SnakeGame.h"
#include "tests/game/GameSetup.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace gametest {
namespace {

constexpr int kEscape = 27;
constexpr int kLetterA = 65;

using tanglepath::test::PrintTo;

// One key sequence from a new game, with the heading and open pair expected after its last key.
struct SteeringCase {
    const char* Name;
    std::vector<int> Keys;
    int32_t Direction;
    bool SidewaysTurns; // Left and Right accepted, Up and Down refused
};

class SteeringTest : public GameTest, public ::testing::WithParamInterface<SteeringCase> {};

TEST_P(SteeringTest, AcceptsOnlyTurnsAcrossTheLastAcceptedKey) {
    const SteeringCase& c = GetParam();
    for (const int key : c.Keys) {
        game_.Steer(key);
    }
    EXPECT_EQ(game_.Direction, c.Direction);
    // Exactly one pair is open at a time, so Up and Down must hold the complement, 1 - sideways.
    const uint8_t sideways = c.SidewaysTurns ? 1 : 0;
    EXPECT_EQ(game_.CanTurnLeft, sideways);
    EXPECT_EQ(game_.CanTurnRight, sideways);
    EXPECT_EQ(game_.CanTurnUp, 1 - sideways);
    EXPECT_EQ(game_.CanTurnDown, 1 - sideways);
}

using game::kHeadingDown;
using game::kHeadingLeft;
using game::kHeadingRight;
using game::kHeadingUp;
using game::kKeyDown;
using game::kKeyLeft;
using game::kKeyRight;
using game::kKeyUp;

// In RightWhileLeft, Down is accepted and opens the sideways pair, Left is accepted and closes it,
// and Right is then refused, so the heading stays left.
INSTANTIATE_TEST_SUITE_P(
    Keys, SteeringTest,
    ::testing::Values(
        SteeringCase{"NoKey", {}, kHeadingRight, false},
        SteeringCase{"LeftAtStart", {kKeyLeft}, kHeadingRight, false},
        SteeringCase{"RightAtStart", {kKeyRight}, kHeadingRight, false},
        SteeringCase{"UpAtStart", {kKeyUp}, kHeadingUp, true},
        SteeringCase{"DownAtStart", {kKeyDown}, kHeadingDown, true},
        SteeringCase{"UpWhileUp", {kKeyUp, kKeyUp}, kHeadingUp, true},
        SteeringCase{"DownWhileUp", {kKeyUp, kKeyDown}, kHeadingUp, true},
        SteeringCase{"UpThenLeft", {kKeyUp, kKeyLeft}, kHeadingLeft, false},
        SteeringCase{"DownThenRight", {kKeyDown, kKeyRight}, kHeadingRight, false},
        SteeringCase{"LeftThenUpAgain", {kKeyUp, kKeyLeft, kKeyUp}, kHeadingUp, true},
        SteeringCase{"RightWhileLeft", {kKeyDown, kKeyLeft, kKeyRight}, kHeadingLeft, false},
        SteeringCase{"OtherKeys", {kEscape, kLetterA, 0, 36, 41}, kHeadingRight, false},
        SteeringCase{"OtherKeysAfterATurn", {kKeyUp, kEscape, 41}, kHeadingUp, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GameTest, KeysTouchNothingButTheHeading) {
    int32_t board[game::kBoardWidth][game::kBoardHeight];
    std::memcpy(board, game_.Board, sizeof board);
    // Up, Left, Down and Right are each accepted in this order, so the heading goes full circle
    // while the board must stay as copied.
    for (const int key : {kKeyUp, kKeyLeft, kKeyDown, kKeyRight, kEscape}) {
        game_.Steer(key);
    }
    EXPECT_EQ(std::memcmp(board, game_.Board, sizeof board), 0);
    EXPECT_EQ(game_.Length, 2);
    EXPECT_TRUE(host_.Calls.empty());
}

// Ending a game does not lock steering, so the heading can change afterwards. NewGame has to put
// back both heading and flags, or the next snake would start with the leftover turn.
TEST_F(GameTest, KeysAreAcceptedAfterTheGameEnded) {
    game_.EndGame();
    game_.Steer(kKeyUp);
    EXPECT_EQ(game_.Direction, kHeadingUp);
    EXPECT_EQ(game_.CanTurnLeft, 1);
    game_.NewGame();
    EXPECT_EQ(game_.Direction, kHeadingRight);
    EXPECT_EQ(game_.CanTurnLeft, 0);
}

} // namespace
} // namespace gametest
