/*
 * Sets the fields of a SnakeGame by hand, draws it on a RecordingCanvas and compares the recorded
 * calls with an expected list. The comparison covers order as well as place, because a later
 * picture is painted over an earlier one. Sprite positions are board cells times 10 pixels, so
 * cell (5, 6) is drawn at (50, 60).
 */
#include "render/BoardDrawing.h"
#include "RecordingCanvas.h"
#include "game/GameHost.h"
#include "game/SnakeGame.h"

#include <gtest/gtest.h>

#include <vector>

namespace render {
namespace {

// The drawing reads the game's fields only; the host is never called.
class IdleHost : public game::GameHost {
public:
    int32_t TimerInterval() const override { return 150; }
    void SetTimerInterval(int32_t) override {}
    bool TimerEnabled() const override { return true; }
    void SetTimerEnabled(bool) override {}
    void ShowScore(const std::string&) override {}
    void DrawBoardBackground() override {}
    void DrawBoardSprites() override {}
    void DrawGameOver() override {}
    void RecordScore() override {}
    int64_t WallClockSeconds() const override { return 0; }
};

class BoardDrawingTest : public testing::Test {
protected:
    // A snake of four: tail at (3, 7), bending up to its head at (5, 6); food and the last prize
    // elsewhere.
    void SetUpSnake() {
        // Index 0 is the tail and index Length - 1 the head. The head's cell is also put in NextX
        // and NextY, so both sources agree.
        const int32_t xs[] = {3, 4, 5, 5};
        const int32_t ys[] = {7, 7, 7, 6};
        for (int i = 0; i < 4; ++i) {
            game_.SegX[i] = xs[i];
            game_.SegY[i] = ys[i];
        }
        game_.Length = 4;
        game_.NextX = 5;
        game_.NextY = 6;
        // Food and prize sit in opposite corners of the board, which checks the largest column (49
        // gives 490) and the largest row (39 gives 390).
        game_.FoodX = 49;
        game_.FoodY = 0;
        game_.PrizeX = 0;
        game_.PrizeY = 39;
    }

    // The host comes before the game, which is constructed with a reference to it.
    IdleHost host_;
    game::SnakeGame game_{host_};
    RecordingCanvas canvas_;
};

TEST_F(BoardDrawingTest, FrameDrawsHeadBodyFromTailFoodThenPrize) {
    SetUpSnake();
    // Five is the lowest count at which the prize is drawn; PrizeHiddenTest covers 0 to 4.
    game_.PrizeCount = 5;

    DrawFrameSprites(canvas_, game_);

    // Four segments give one head and three bodies: the segment at (5, 6) is not drawn a second
    // time as body.
    const std::vector<DrawCall> expected = {
        {PictureId::HEAD, 50, 60}, {PictureId::BODY, 30, 70},    {PictureId::BODY, 40, 70},
        {PictureId::BODY, 50, 70}, {PictureId::HUNDRED, 490, 0}, {PictureId::RPRIZE, 0, 390},
    };
    EXPECT_EQ(canvas_.Calls, expected);
}

class PrizeHiddenTest : public BoardDrawingTest, public testing::WithParamInterface<int32_t> {};

TEST_P(PrizeHiddenTest, NoPrizeIsDrawnBeforeItsTurn) {
    SetUpSnake();
    game_.PrizeCount = GetParam();

    DrawFrameSprites(canvas_, game_);

    ASSERT_FALSE(canvas_.Calls.empty());
    // The prize would come last, so the food must be the final call here. The loop after it makes
    // sure that no prize was drawn earlier either.
    EXPECT_EQ(canvas_.Calls.back(), (DrawCall{PictureId::HUNDRED, 490, 0}));
    for (const DrawCall& call : canvas_.Calls) {
        EXPECT_NE(call.Picture, PictureId::RPRIZE);
    }
}

INSTANTIATE_TEST_SUITE_P(CountsBelowFive, PrizeHiddenTest, testing::Values(0, 1, 2, 3, 4));

TEST_F(BoardDrawingTest, ShortestSnakeShowsOneHeadAndOneBody) {
    game_.Length = 2;
    game_.SegX[0] = 24;
    game_.SegY[0] = 20;
    game_.SegX[1] = 25;
    game_.SegY[1] = 20;
    game_.NextX = 25;
    game_.NextY = 20;
    game_.FoodX = 10;
    game_.FoodY = 11;
    game_.PrizeCount = 0;

    DrawFrameSprites(canvas_, game_);

    const std::vector<DrawCall> expected = {
        {PictureId::HEAD, 250, 200}, {PictureId::BODY, 240, 200}, {PictureId::HUNDRED, 100, 110}};
    EXPECT_EQ(canvas_.Calls, expected);
}

// The longest snake that still moves: head and 1998 body segments leave one cell, for the food.
TEST_F(BoardDrawingTest, LongestSnakeDrawsEveryBodySegment) {
    game_.Length = game::kMaxSegments - 1;
    for (int32_t i = 0; i < game_.Length; ++i) {
        // Fills the board row by row: segment 49 lies at (49, 0), segment 50 at (0, 1), and the
        // head, segment 1998, at (48, 39). That leaves (49, 39) for the food.
        game_.SegX[i] = i % game::kBoardWidth;
        game_.SegY[i] = i / game::kBoardWidth;
    }
    game_.NextX = game_.SegX[game_.Length - 1];
    game_.NextY = game_.SegY[game_.Length - 1];
    game_.FoodX = game::kBoardWidth - 1;
    game_.FoodY = game::kBoardHeight - 1;

    DrawFrameSprites(canvas_, game_);

    // One head, Length - 1 bodies and one food make Length + 1 calls, so a prize or a missing
    // segment would change the count.
    ASSERT_EQ(canvas_.Calls.size(), static_cast<std::size_t>(game_.Length + 1));
    EXPECT_EQ(canvas_.Calls.front(), (DrawCall{PictureId::HEAD, 480, 390}));
    EXPECT_EQ(canvas_.Calls[1], (DrawCall{PictureId::BODY, 0, 0}));
    // Call 0 is the head, which shifts the bodies by one: call 1998 is segment 1997, at cell (47,
    // 39).
    EXPECT_EQ(canvas_.Calls[game_.Length - 1], (DrawCall{PictureId::BODY, 470, 390}));
    EXPECT_EQ(canvas_.Calls.back(), (DrawCall{PictureId::HUNDRED, 490, 390}));
}

TEST_F(BoardDrawingTest, BackgroundStagesDrawOnlyTheBoardBackground) {
    DrawStartOfGame(canvas_);
    DrawFrameBackground(canvas_);

    const std::vector<DrawCall> expected = {{PictureId::BSNAKE, 0, 0}, {PictureId::BSNAKE, 0, 0}};
    EXPECT_EQ(canvas_.Calls, expected);
}

TEST_F(BoardDrawingTest, GameOverCoversTheBoardThenShowsTheBanner) {
    DrawGameOver(canvas_);

    // The background has to come first or it would hide the banner. The banner's place is given in
    // pixels and does not follow the 10-pixel cells.
    const std::vector<DrawCall> expected = {{PictureId::BSNAKE, 0, 0},
                                            {PictureId::GAMEOVER, 28, 138}};
    EXPECT_EQ(canvas_.Calls, expected);
}

} // namespace
} // namespace render
