#include "game/SnakeGame.h"

#include "game/Keys.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr int32_t kStartInterval = 150;

} // namespace

SnakeGame::SnakeGame(GameHost& host) : host_(host) {}

void SnakeGame::NewGame() {
    host_.DrawBoardBackground();
    host_.SetTimerEnabled(true);
    host_.SetTimerInterval(kStartInterval);
    PrizeCount = 0;
    random_.Seed(static_cast<uint32_t>(host_.WallClockSeconds()));
    Score = 0;
    ShowCurrentScore();
    Direction = kHeadingRight;
    CanTurnLeft = 0;
    CanTurnRight = 0;
    CanTurnUp = 1;
    CanTurnDown = 1;
    Growth = 0;
    Length = 2;
    std::fill(&Board[0][0], &Board[0][0] + kBoardWidth * kBoardHeight, CellEmpty);
    Board[10][10] = CellHead;
    Board[9][10] = CellBody;
    SegX[0] = 9;
    SegY[0] = 10;
    SegX[1] = 10;
    SegY[1] = 10;
    // Two cells of a fresh board are taken, so the search always finds one.
    const FreeCell food = PlaceAtRandomFreeCell();
    FoodX = food.X;
    FoodY = food.Y;
    Board[FoodX][FoodY] = CellFood;
}

void SnakeGame::Steer(int key) {
    // The flags follow the last accepted key, not the last move: two keys within one tick
    // can turn the heading back onto the neck.
    if (key == kKeyLeft) {
        if (CanTurnLeft == 1) {
            Direction = kHeadingLeft;
            CanTurnLeft = 0;
            CanTurnRight = 0;
            CanTurnUp = 1;
            CanTurnDown = 1;
        }
    } else if (key == kKeyRight) {
        if (CanTurnRight == 1) {
            Direction = kHeadingRight;
            CanTurnLeft = 0;
            CanTurnRight = 0;
            CanTurnUp = 1;
            CanTurnDown = 1;
        }
    } else if (key == kKeyDown) {
        if (CanTurnDown == 1) {
            Direction = kHeadingDown;
            CanTurnLeft = 1;
            CanTurnRight = 1;
            CanTurnUp = 0;
            CanTurnDown = 0;
        }
    } else if (key == kKeyUp) {
        if (CanTurnUp == 1) {
            Direction = kHeadingUp;
            CanTurnLeft = 1;
            CanTurnRight = 1;
            CanTurnUp = 0;
            CanTurnDown = 0;
        }
    }
}

FreeCell SnakeGame::PlaceAtRandomFreeCell() {
    // On a full board the draws would never end, so the search gives up there before drawing
    // anything; whenever a cell is free it draws exactly as the plain search does. From any
    // state of this generator every cell comes up within 42,448 tries.
    const int32_t* first = &Board[0][0];
    if (std::find(first, first + kBoardWidth * kBoardHeight, CellEmpty) ==
        first + kBoardWidth * kBoardHeight) {
        return FreeCell{};
    }
    for (;;) {
        const int32_t x = random_.NextMod(kBoardWidth);
        const int32_t y = random_.NextMod(kBoardHeight);
        if (Board[x][y] == CellEmpty) {
            return FreeCell{true, x, y};
        }
    }
}

void SnakeGame::ShowCurrentScore() {
    host_.ShowScore(std::to_string(Score));
}

} // namespace game
