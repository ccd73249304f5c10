/*
 * Drives the about box over a running game with scripted input. Clicks, keys and callbacks are
 * queued at absolute times in milliseconds, and RunFor then advances the clock through them. What
 * holds only while the box is open is therefore recorded by a queued callback and checked after
 * the run.
 */
#include "UiFixture.h"

using namespace platform;
using tanglepath::test::UiTest;

using AboutWindow = UiTest;

TEST_F(AboutWindow, OpensCentredOverTheRunningGameAndEscapeClosesOnlyIt) {
    Start();
    bool aboutPressed = false;
    bool open = false;
    Click(10, Form1->AboutImage);
    // Sampled in mid-run, because the Escape at 600 has closed the box by the time RunFor returns.
    Backend.Call(500, [&] {
        open = AboutBox->Visible() && AboutBox->IsActive();
        aboutPressed = Shows(Form1->AboutImage, Form1->ABOUT2);
    });
    Key(600, AboutBox, vk::Escape);
    App().RunFor(700);
    EXPECT_TRUE(open);
    EXPECT_TRUE(aboutPressed);
    EXPECT_EQ(AboutBox->ClientWidth(), 450);
    EXPECT_EQ(AboutBox->ClientHeight(), 300);
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_FALSE(App().Terminated()) << "the Escape never reached the main window";
    EXPECT_TRUE(Form1->Timer1.Enabled());
    // The head is the last segment and starts at x = 10, so a larger x means that ticks went on
    // behind the box.
    EXPECT_GT(Form1->SegX[Form1->Length - 1], 10) << "the game kept running";
    EXPECT_TRUE(Shows(Form1->AboutImage, Form1->ABOUT1));
}

TEST_F(AboutWindow, OkButtonPicturesAndClicks) {
    Start();
    std::vector<std::string> seen;
    // Notes which picture the button shows at that moment: OK2 is the pressed one, OK1 the
    // released one.
    const auto look = [&] {
        seen.push_back(Shows(AboutBox->Image2, AboutBox->OK2)   ? "OK2"
                       : Shows(AboutBox->Image2, AboutBox->OK1) ? "OK1"
                                                                : "?");
    };
    Click(10, Form1->AboutImage);
    // The click above is only queued, so the bounds and the handle are read here before the box
    // has opened.
    const Rect ok = AboutBox->Image2->WindowBounds();
    const WindowId w = AboutBox->Handle();
    // A right press and release: pressed, then released, and the window stays.
    Backend.Press(100, w, MouseButton::Right, ok.Left + 5, ok.Top + 5);
    Backend.Call(150, look);
    Backend.Release(200, w, MouseButton::Right, ok.Left + 5, ok.Top + 5);
    Backend.Call(250, look);
    // A left press released outside: released picture, the window stays.
    Backend.Press(300, w, MouseButton::Left, ok.Left + 5, ok.Top + 5);
    Backend.Call(350, look);
    Backend.Release(400, w, MouseButton::Left, 300, 50);
    Backend.Call(450, look);
    Backend.Call(460, [&] { seen.push_back(AboutBox->Visible() ? "open" : "closed"); });
    // A click closes it.
    Click(1000, AboutBox->Image2);
    App().RunFor(1100);
    EXPECT_EQ(seen, (std::vector<std::string>{"OK2", "OK1", "OK2", "OK1", "open"}));
    EXPECT_FALSE(AboutBox->Visible());

    // Opened again, it shows the released picture.
    bool releasedOnReopen = false;
    // The clock already stands at 1100, so the second round is timed from Now(): click at 1110,
    // look at 1310, Escape at 1410.
    Click(Now() + 10, Form1->AboutImage);
    Backend.Call(Now() + 200, [&] { releasedOnReopen = Shows(AboutBox->Image2, AboutBox->OK1); });
    Key(Now() + 300, AboutBox, vk::Escape);
    App().RunFor(400);
    EXPECT_TRUE(releasedOnReopen);
}

TEST_F(AboutWindow, OtherKeysAreIgnored) {
    Start();
    Click(10, Form1->AboutImage);
    // Adding the key code gives each key its own time before the look at 400; 'Q', code 81, goes
    // out at 181.
    for (int key : {vk::Return, vk::Space, int{'Q'}, vk::Left}) {
        Key(100 + key, AboutBox, key);
    }
    bool open = false;
    Backend.Call(400, [&] { open = AboutBox->Visible(); });
    Key(410, AboutBox, vk::Escape);
    App().RunFor(500);
    EXPECT_TRUE(open);
    // The keys went to the box, so the game keeps its starting heading.
    EXPECT_EQ(Form1->Direction, game::kHeadingRight);
}

TEST_F(AboutWindow, GameEndingUnderItPromptsAboveIt) {
    Start();
    const Stacking stacking = EndGameUnder(AboutBox, Form1->AboutImage);
    EXPECT_TRUE(stacking.PromptAbove);
    EXPECT_TRUE(stacking.BelowStayed);
    EXPECT_TRUE(stacking.BelowClosed);
    // A game of 0 points asks for no name, so this one has to end with points, which then stand in
    // the first row.
    EXPECT_EQ(Form1->HiScores[0].Points, 4);
}
