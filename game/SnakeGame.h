#pragma once

#include "game/Board.h"
#include "game/GameHost.h"
#include "game/Random.h"

#include <cstdint>

namespace game {

// Where the free-cell search landed; Found is false when no cell of the board is empty.
struct FreeCell {
    bool Found = false;
    int32_t X = 0;
    int32_t Y = 0;
};

// One game of snake: the board, the snake, steering and the timed tick. The state is plain
// public fields so that the window hosting the game and the board drawing read it directly.
class SnakeGame {
public:
    explicit SnakeGame(GameHost& host);
    SnakeGame(const SnakeGame&) = delete;
    SnakeGame& operator=(const SnakeGame&) = delete;

    // Starts a game, replacing any game in progress.
    void NewGame();
    // Steering for one key-down event; keys other than the four arrows are ignored.
    void Steer(int key);
    // One tick of the timer.
    void Timer1Timer();
    // Moves the snake into (NextX, NextY) and draws the frame.
    void AdvanceSnake();
    FreeCell PlaceAtRandomFreeCell();
    void EndGame();

    int32_t Direction = 0;
    int32_t NextX = 0;
    int32_t NextY = 0;
    uint8_t CanTurnLeft = 0;
    uint8_t CanTurnRight = 0;
    uint8_t CanTurnUp = 0;
    uint8_t CanTurnDown = 0;
    int32_t Score = 0;
    int32_t FoodX = 0;
    int32_t FoodY = 0;
    int32_t Growth = 0;
    int32_t Length = 0;
    int32_t PrizeCount = 0;
    int32_t PrizeX = 0;
    int32_t PrizeY = 0;
    int32_t Board[kBoardWidth][kBoardHeight] = {};
    int32_t SegX[kMaxSegments] = {};
    int32_t SegY[kMaxSegments] = {};

private:
    // Applies an eaten food. Returns false when the board had no free cell left for the prize
    // or the new food; the game has then been ended.
    bool EatFood();
    void ShowCurrentScore();

    GameHost& host_;
    Random random_;
};

} // namespace game
