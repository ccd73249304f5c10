#include "render/BoardDrawing.h"

#include "game/Board.h"

#include <algorithm>

namespace render {

namespace {

// The prize is on the board only at this step of its cycle.
constexpr int32_t kPrizeShownCount = 5;

void DrawAtCell(PictureCanvas& canvas, PictureId picture, int32_t x, int32_t y) {
    canvas.DrawPicture(picture, kCellPixels * x, kCellPixels * y);
}

} // namespace

void DrawStartOfGame(PictureCanvas& canvas) {
    canvas.DrawPicture(PictureId::BSNAKE, 0, 0);
}

void DrawFrameBackground(PictureCanvas& canvas) {
    canvas.DrawPicture(PictureId::BSNAKE, 0, 0);
}

void DrawFrameSprites(PictureCanvas& canvas, const game::SnakeGame& game) {
    DrawAtCell(canvas, PictureId::HEAD, game.NextX, game.NextY);
    // Segments 0 .. Length-2 are the body, tail first; a corrupt length must not read past
    // the segment arrays.
    const int32_t bodyCount = std::clamp<int32_t>(game.Length - 1, 0, game::kMaxSegments);
    for (int32_t i = 0; i < bodyCount; ++i) {
        DrawAtCell(canvas, PictureId::BODY, game.SegX[i], game.SegY[i]);
    }
    DrawAtCell(canvas, PictureId::HUNDRED, game.FoodX, game.FoodY);
    if (game.PrizeCount == kPrizeShownCount) {
        DrawAtCell(canvas, PictureId::RPRIZE, game.PrizeX, game.PrizeY);
    }
}

void DrawGameOver(PictureCanvas& canvas) {
    canvas.DrawPicture(PictureId::BSNAKE, 0, 0);
    canvas.DrawPicture(PictureId::GAMEOVER, kGameOverX, kGameOverY);
}

} // namespace render
