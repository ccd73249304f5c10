#include "UiFixture.h"

#include "tests/Enlarged.h"

using namespace platform;
using tanglepath::test::Enlarged;
using tanglepath::test::UiTest;

namespace {

class ScaledWindows : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Scale = 2;
    }

    // What the window shows is its frame doubled, and composing the whole frame afresh gives
    // the frame that the changed areas built up.
    void ExpectShownAsComposed(Form* form, const char* when) {
        SCOPED_TRACE(when);
        const Bitmap composed = form->Frame();
        EXPECT_EQ(Backend.Screen(form->Handle()).Pixels(), Enlarged(composed, 2).Pixels());
        form->InvalidateAll();
        form->Repaint();
        EXPECT_EQ(form->Frame().Pixels(), composed.Pixels());
        EXPECT_EQ(Backend.Screen(form->Handle()).Pixels(), Enlarged(composed, 2).Pixels());
    }
};

} // namespace

TEST_F(ScaledWindows, TheMainWindowIsTwiceTheSizeWithLogicalLayout) {
    Start();
    App().RunFor(10);
    EXPECT_EQ(Form1->ClientWidth(), 600);
    EXPECT_EQ(Form1->ClientHeight(), 450);
    EXPECT_EQ(Backend.Screen(Form1->Handle()).Width(), 1200);
    EXPECT_EQ(Backend.Screen(Form1->Handle()).Height(), 900);
    EXPECT_EQ(Backend.GetWindow(Form1->Handle()).Options.Scale, 2);
    EXPECT_TRUE(Shows(Form1->NewGameImage, Form1->NEW1));
}

TEST_F(ScaledWindows, ButtonsTakePressesAtTheirDoubledPlace) {
    Start();
    const Rect r = Form1->NewGameImage->WindowBounds();
    // The button's last window pixel, bottom right, is still the button.
    const int x = (r.Right() * 2) - 1;
    const int y = (r.Bottom() * 2) - 1;
    bool held = false;
    Backend.Press(100, Form1->Handle(), MouseButton::Left, x, y);
    Backend.Call(150, [&] { held = Shows(Form1->NewGameImage, Form1->NEW2); });
    Backend.Release(200, Form1->Handle(), MouseButton::Left, x, y);
    App().RunFor(300);
    EXPECT_TRUE(held);
    EXPECT_TRUE(Shows(Form1->NewGameImage, Form1->NEW1));
    // One window pixel beyond it is not.
    Backend.Press(400, Form1->Handle(), MouseButton::Left, x + 1, y);
    Backend.Call(450, [&] { held = Shows(Form1->NewGameImage, Form1->NEW2); });
    Backend.Release(500, Form1->Handle(), MouseButton::Left, x + 1, y);
    App().RunFor(600);
    EXPECT_FALSE(held);
}

TEST_F(ScaledWindows, WhatIsShownMatchesAFullRedrawThroughPlayAModalAndGameOver) {
    Start();
    // The snake heads right from the middle of the board, eating what is put ahead of it.
    for (int64_t at : {200, 500, 800, 1100}) {
        Backend.Call(at, [&] { FoodAhead(); });
    }
    App().RunFor(1500);
    ASSERT_TRUE(Form1->Timer1.Enabled()) << "the game still runs";
    ExpectShownAsComposed(Form1, "after many ticks");

    Click(Now() + 10, Form1->AboutImage);
    Key(Now() + 600, AboutBox, vk::Escape);
    App().RunFor(700);
    ASSERT_FALSE(AboutBox->Visible());
    ExpectShownAsComposed(Form1, "after the About window closed");
    ExpectShownAsComposed(AboutBox, "the About window as last shown");

    // Turning onto the neck ends the game; the points ask for a name, taken with OK.
    Form4->OnActivate = [&, activate = Form4->OnActivate] {
        activate();
        Click(Now() + 100, Form4->Image2);
    };
    Key(Now() + 1, Form1, vk::Up);
    Key(Now() + 2, Form1, vk::Left);
    ASSERT_TRUE(
        App().RunUntil([&] { return !Form1->Timer1.Enabled() && !Form4->Visible(); }, 5000));
    App().RunFor(100);
    EXPECT_TRUE(BoardShowsGameOver()) << "every bead and food was erased";
    ExpectShownAsComposed(Form1, "at game over");
}
