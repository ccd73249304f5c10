#pragma once

#include "game/SnakeGame.h"
#include "render/PictureCanvas.h"

namespace render {

// The board is a 500 x 400 canvas; cell (x, y) has its top-left corner at (10x, 10y).
inline constexpr int kCellPixels = 10;
inline constexpr int kGameOverX = 28;
inline constexpr int kGameOverY = 138;

// The empty background that a new game starts from.
void DrawStartOfGame(PictureCanvas& canvas);

// First stage of a frame, before the snake moves: the background erases the last frame.
void DrawFrameBackground(PictureCanvas& canvas);

// Second stage, after the move: head, body from the tail, food, then the prize while one is on
// the board.
void DrawFrameSprites(PictureCanvas& canvas, const game::SnakeGame& game);

// The background with the banner roughly centred; snake, food and prize disappear.
void DrawGameOver(PictureCanvas& canvas);

} // namespace render
