#include "game/SnakeGame.h"

#include <algorithm>

namespace game {

namespace {

constexpr int32_t kFoodPoints = 4;
constexpr int32_t kFoodGrowth = 4;
constexpr int32_t kFoodSpeedUp = 2;
constexpr int32_t kFastestInterval = 2;
constexpr int32_t kPrizeSpeedChange = 50;
constexpr int32_t kPrizeGrowth = 10;
constexpr int32_t kPrizePointsRange = 50;
// A prize is on the board exactly while PrizeCount holds this value.
constexpr int32_t kFoodsPerPrize = 5;

} // namespace

void SnakeGame::Timer1Timer() {
    NextX = SegX[Length - 1];
    NextY = SegY[Length - 1];
    switch (Direction) {
    case kHeadingRight:
        ++NextX;
        break;
    case kHeadingLeft:
        --NextX;
        break;
    case kHeadingDown:
        ++NextY;
        break;
    case kHeadingUp:
        --NextY;
        break;
    }
    if (NextX > kBoardWidth - 1 || NextX < 0 || NextY > kBoardHeight - 1 || NextY < 0) {
        EndGame();
        return;
    }

    // Read before the tail moves: the cell the tail is about to leave still counts as body.
    switch (Board[NextX][NextY]) {
    case CellFood:
        if (!EatFood()) {
            return;
        }
        break;
    case CellPrizePoints:
        PrizeCount = 0;
        Score += random_.NextMod(kPrizePointsRange);
        ShowCurrentScore();
        break;
    case CellPrizeSlower:
        PrizeCount = 0;
        host_.SetTimerInterval(host_.TimerInterval() + kPrizeSpeedChange);
        break;
    case CellPrizeFaster: {
        PrizeCount = 0;
        const int32_t interval = host_.TimerInterval();
        host_.SetTimerInterval(interval <= kFastestInterval + kPrizeSpeedChange
                                   ? kFastestInterval
                                   : interval - kPrizeSpeedChange);
        break;
    }
    case CellPrizeGrow:
        PrizeCount = 0;
        Growth += kPrizeGrowth;
        break;
    case CellBody:
        EndGame();
        return;
    default:
        break;
    }
    AdvanceSnake();
}

bool SnakeGame::EatFood() {
    Score += kFoodPoints;
    ShowCurrentScore();
    const int32_t interval = host_.TimerInterval();
    if (interval > kFastestInterval) {
        host_.SetTimerInterval(interval - kFoodSpeedUp);
    }

    // A full board (the snake, the food being eaten and perhaps a prize on every cell) leaves
    // nowhere for the prize or the new food. The game ends there, as a collision would end it:
    // the snake does not move, so the game-over banner is not painted over, and the points of
    // this food stay.
    ++PrizeCount;
    if (PrizeCount == kFoodsPerPrize) {
        const FreeCell prize = PlaceAtRandomFreeCell();
        if (!prize.Found) {
            // No prize was placed, so the cycle must not claim one is on the board.
            PrizeCount = kFoodsPerPrize - 1;
            EndGame();
            return false;
        }
        PrizeX = prize.X;
        PrizeY = prize.Y;
        Board[PrizeX][PrizeY] = CellPrizePoints + random_.NextMod(kPrizeKinds);
    }
    if (PrizeCount > kFoodsPerPrize) {
        PrizeCount = 1;
        Board[PrizeX][PrizeY] = CellEmpty;
    }

    // The eaten cell still holds CellFood here, so the new food never lands on it.
    const FreeCell food = PlaceAtRandomFreeCell();
    if (!food.Found) {
        EndGame();
        return false;
    }
    FoodX = food.X;
    FoodY = food.Y;
    Board[FoodX][FoodY] = CellFood;
    Growth += kFoodGrowth;
    return true;
}

void SnakeGame::AdvanceSnake() {
    host_.DrawBoardBackground();
    Board[SegX[Length - 1]][SegY[Length - 1]] = CellBody;
    // The head only ever moves into a cell the snake does not hold, so Length never outgrows
    // the board's cells, which is the capacity of the segment arrays.
    if (Growth > 0) {
        ++Length;
        --Growth;
    } else {
        Board[SegX[0]][SegY[0]] = CellEmpty;
        std::copy(SegX + 1, SegX + Length, SegX);
        std::copy(SegY + 1, SegY + Length, SegY);
    }
    SegX[Length - 1] = NextX;
    SegY[Length - 1] = NextY;
    Board[NextX][NextY] = CellHead;
    host_.DrawBoardSprites();
}

void SnakeGame::EndGame() {
    // The timer stops first, so a name prompt shown while recording never sees another tick.
    host_.SetTimerEnabled(false);
    host_.DrawGameOver();
    host_.RecordScore();
}

} // namespace game
