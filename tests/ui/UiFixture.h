#pragma once

#include "game/Board.h"
#include "platform/Application.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "tests/scores/TempDir.h"
#include "ui/Program.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tanglepath::test {

// The real four windows on the headless backend, started in a fresh working directory so
// that the score file is the test's own.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.emplace();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_->Path());
    }
    void TearDown() override {
        app_.reset();
        TForm1::WallClock = realClock_;
        TForm1::ScoreFile = {};
        std::filesystem::current_path(previous_);
        dir_.reset();
    }

    // Creates the windows as start-up does and shows the main window at time 0. The game's
    // seed is pinned, so that no food lies on the snake's way unless a test puts it there.
    void Start() {
        TForm1::WallClock = [] { return int64_t{1766102400}; };
        app_ = std::make_unique<platform::Application>(Backend);
        app_->Scale = Scale;
        app_->Initialize();
        ui::CreateForms(*app_);
        Form1->Show();
        ASSERT_NE(Form1->FoodY, 10) << "the pinned seed puts the first food on the snake's row";
    }
    platform::Application& App() { return *app_; }
    int64_t Now() { return Backend.NowMs(); }

    // Left press and release at the centre of a control (in window pixels at the scale), `hold` ms
    // apart, starting at `at`.
    void Click(int64_t at, platform::Control* control, int64_t hold = 20) {
        const platform::Rect r = control->WindowBounds();
        const auto window = control->Owner().Handle();
        const int x = (r.Left + r.Width / 2) * Scale;
        const int y = (r.Top + r.Height / 2) * Scale;
        Backend.Press(at, window, platform::MouseButton::Left, x, y);
        Backend.Release(at + hold, window, platform::MouseButton::Left, x, y);
    }
    void Key(int64_t at, platform::Form* form, int key) { Backend.Key(at, form->Handle(), key); }

    // Whether the window shows `picture` at the control's place.
    bool Shows(platform::Control* control, const platform::Bitmap& picture) {
        const platform::Bitmap& screen = Backend.Screen(control->Owner().Handle());
        const platform::Rect r = control->WindowBounds();
        if (screen.Empty()) {
            return false;
        }
        // At a display scale, each pixel of the picture is a Scale x Scale block.
        for (int y = 0; y < picture.Height() * Scale; ++y) {
            for (int x = 0; x < picture.Width() * Scale; ++x) {
                if (screen.At(r.Left * Scale + x, r.Top * Scale + y) !=
                    picture.At(x / Scale, y / Scale)) {
                    return false;
                }
            }
        }
        return true;
    }
    bool BoardShowsGameOver() {
        platform::Bitmap expected = Form1->BSNAKE;
        expected.Draw(28, 138, Form1->GAMEOVER);
        return Shows(Form1->Image1, expected);
    }

    // Puts a food right in front of the head, so the next tick eats it.
    void FoodAhead() {
        game::SnakeGame& g = *Form1;
        const int32_t x = g.SegX[g.Length - 1] + 1;
        const int32_t y = g.SegY[g.Length - 1];
        g.Board[g.FoodX][g.FoodY] = game::CellEmpty;
        g.FoodX = x;
        g.FoodY = y;
        g.Board[x][y] = game::CellFood;
    }

    bool ScoreFileExists() { return std::filesystem::exists("hsco.dat"); }

    // Opens `below` with its main-window button, lets the game end with a food eaten while it is
    // up, takes OK on the name prompt, and reports how the windows stood.
    struct Stacking {
        bool PromptAbove = false; // the prompt opened above `below`
        bool BelowStayed = false; // `below` was still open and active after OK
        bool BelowClosed = false; // and Escape closed it afterwards
    };
    Stacking EndGameUnder(platform::Form* below, platform::Control* opener) {
        Stacking result;
        Backend.Call(100, [&] { FoodAhead(); });
        Click(110, opener);
        Form4->OnActivate = [&, below, activate = Form4->OnActivate] {
            activate();
            result.PromptAbove = Form4->IsActive() && below->Visible();
            Click(Now() + 100, Form4->Image2);
            Backend.Call(Now() + 500, [&, below] {
                result.BelowStayed = below->Visible() && below->IsActive();
                Key(Now(), below, platform::vk::Escape);
            });
        };
        result.BelowClosed =
            App().RunUntil([&] { return result.BelowStayed && !below->Visible(); }, 20000);
        return result;
    }

    platform::HeadlessBackend Backend;
    // The display scale Start gives the windows.
    int Scale = 1;

private:
    std::unique_ptr<platform::Application> app_;
    int64_t (*realClock_)() = TForm1::WallClock;
    std::optional<scores::testing::TempDir> dir_;
    std::filesystem::path previous_;
};

} // namespace tanglepath::test
