#pragma once

#include "game/GameHost.h"
#include "game/SnakeGame.h"
#include "platform/Bitmap.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/Timer.h"
#include "scores/HiScores.h"
#include "scores/ScoreFolder.h"
#include "ui/PictureBook.h"

#include <string>

// The main window: the board, the score read-out and the four picture buttons. It holds all
// the game's state, so it is the game's host too.
class TForm1 : public platform::Form, private game::GameHost, public game::SnakeGame {
public:
    explicit TForm1(platform::Application& app);
    static constexpr int kClientWidth = 600;
    static constexpr int kClientHeight = 450;

    // Controls, as the window lays them out (left, top, width, height).
    platform::Panel* Panel1 = Create<platform::Panel>(nullptr, {8, 8, 504, 404});
    platform::Image* Image1 = Create<platform::Image>(Panel1, {2, 2, 500, 400}); // the board
    platform::Timer Timer1{*this, 150, true};
    platform::Image* Image3 = Create<platform::Image>(nullptr, {527, 369, 70, 40}); // Exit
    platform::Image* Image5 = Create<platform::Image>(nullptr, {0, 0, 600, 450});   // background
    platform::Image* Image2 = Create<platform::Image>(nullptr, {534, 196, 42, 16}); // "Score"
    platform::Label* LabelScore = Create<platform::Label>(nullptr, {532, 216, 49, 13});
    platform::Image* AboutImage = Create<platform::Image>(nullptr, {527, 329, 70, 39});
    platform::Image* NewGameImage = Create<platform::Image>(nullptr, {527, 248, 70, 40});
    platform::Image* ScoreImage = Create<platform::Image>(nullptr, {527, 289, 70, 39});

    // Pictures, kept for the window's life.
    platform::Bitmap BODY, HUNDRED, HEAD, GAMEOVER, RPRIZE, NEW1, NEW2, SCORE1, SCORE2, ABOUT1,
        ABOUT2, EXIT1, EXIT2, BSNAKE;

    scores::HiScoreTable HiScores = {};

    // The wall clock that seeds every game, in whole seconds; tests pin it to get known games.
    static int64_t (*WallClock)();

    // Where LoadHiScores and SaveHiScores find the table; the command line may move it.
    static scores::ScoreFileLocation ScoreFile;

    void Form1Create();
    void FormKeyDown(int key, platform::ShiftState shift);

    void NewGameMDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void NewGameMUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void NewImageClick();
    void ScoreImMDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void ScoreImNUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void ScoreImClick();
    void AboutMDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void AboutMUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void AboutClick();
    void PButton1MDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void PButton1MUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    void PButton1Click();

    void LoadHiScores();
    void SaveHiScores();
    void InsertScore(const std::string& name, int32_t score);
    void RecordScore() override;

private:
    void Quit();

    // The game's view of this window.
    int32_t TimerInterval() const override;
    void SetTimerInterval(int32_t milliseconds) override;
    bool TimerEnabled() const override;
    void SetTimerEnabled(bool enabled) override;
    void ShowScore(const std::string& text) override;
    void DrawBoardBackground() override;
    void DrawBoardSprites() override;
    void DrawGameOver() override;
    int64_t WallClockSeconds() const override;

    ui::PictureBook pictures_;
    ui::ImageCanvas board_{*Image1, pictures_};
    ui::PictureButtonCanvas newButton_{
        *NewGameImage, pictures_, {render::PictureId::NEW1, render::PictureId::NEW2}};
    ui::PictureButtonCanvas scoreButton_{
        *ScoreImage, pictures_, {render::PictureId::SCORE1, render::PictureId::SCORE2}};
    ui::PictureButtonCanvas aboutButton_{
        *AboutImage, pictures_, {render::PictureId::ABOUT1, render::PictureId::ABOUT2}};
    ui::PictureButtonCanvas exitButton_{
        *Image3, pictures_, {render::PictureId::EXIT1, render::PictureId::EXIT2}};
};

extern TForm1* Form1;
