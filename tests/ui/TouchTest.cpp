/*
 * Plays finger strokes and taps against the windows and checks that they act as the arrow keys and
 * mouse clicks would. `Stroke` and `Tap` only queue timed touch events; the following `RunFor`
 * delivers them, and the tests then look at the snake, the pictures and the open windows. Which of
 * the two a touch becomes depends on its distance and duration. `TouchGameOver` builds on the same
 * helpers to reach the name prompt and check the text input area and the spoken announcements.
 */
#include "UiFixture.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace platform;
using tanglepath::test::UiTest;

namespace {

class Touch : public UiTest {
protected:
    // A finger from one window point to another (window pixels), in `steps` moves 10 ms apart.
    void Stroke(int64_t at, Form* form, int x0, int y0, int x1, int y1, int steps = 3) {
        Backend.Touch(at, EventType::TouchDown, form->Handle(), x0, y0);
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing puts the last move exactly on the end point. For 200 to
            // 160 in three steps the moves go to 187, 174 and 160, at 10, 20 and 30 ms, and the
            // finger lifts at 35.
            Backend.Touch(at + 10 * i, EventType::TouchMove, form->Handle(),
                          x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        }
        Backend.Touch(at + 10 * steps + 5, EventType::TouchUp, form->Handle(), x1, y1);
    }
    // Touches the middle of the control, converted from logical to window pixels by `Scale`. The
    // finger lifts slightly off the point where it came down, so a small roll must still count as
    // a tap.
    void Tap(int64_t at, Control* control, int64_t hold = 40) {
        const Rect r = control->WindowBounds();
        const int x = (r.Left + r.Width / 2) * Scale;
        const int y = (r.Top + r.Height / 2) * Scale;
        Backend.Touch(at, EventType::TouchDown, control->Owner().Handle(), x, y);
        Backend.Touch(at + hold, EventType::TouchUp, control->Owner().Handle(), x + 2, y + 1);
    }
};

// A swipe and the key it must equal. The small sideways parts, 3 for Down and -2 for Right, check
// that the larger distance decides the direction.
struct SwipeCase {
    const char* Name;
    int Dx, Dy;
    int Key;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const SwipeCase& c, std::ostream* out) {
    *out << c.Name;
}

class Swipes : public Touch, public testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipes, OnTheBoardHaveTheArrowKeysEffect) {
    const SwipeCase& c = GetParam();
    // The same game twice, once steered by the key and once by the swipe, 10 ms before the
    // first tick: the snake must stand the same afterwards, a reversal into its neck included.
    struct Outcome {
        int32_t Direction, HeadX, HeadY;
        bool Running;
        bool operator==(const Outcome&) const = default;
    };
    auto play = [&](bool swipe) {
        Start();
        const int64_t start = Now();
        if (swipe) {
            Stroke(start + 100, Form1, 250, 200, 250 + c.Dx, 200 + c.Dy);
        } else {
            // The same moment at which the swipe's finger lifts, 100 + 35, so both games have been
            // steered before the first tick.
            Key(start + 135, Form1, c.Key);
        }
        App().RunFor(460); // three ticks
        const Outcome outcome{Form1->Direction, Form1->SegX[Form1->Length - 1],
                              Form1->SegY[Form1->Length - 1], Form1->Timer1.Enabled()};
        // Gives the next call a fresh fixture within one test. The outcome is copied before this,
        // since the forms it is read from belong to the old one, and the final `SetUp` leaves
        // something for the framework's own `TearDown`.
        TearDown();
        SetUp();
        return outcome;
    };
    const Outcome byKey = play(false);
    const Outcome bySwipe = play(true);
    EXPECT_EQ(bySwipe, byKey);
}

INSTANTIATE_TEST_SUITE_P(Touch, Swipes,
                         testing::Values(SwipeCase{"Up", 0, -40, vk::Up},
                                         SwipeCase{"Down", 3, 40, vk::Down},
                                         SwipeCase{"Left", -40, 0, vk::Left},
                                         SwipeCase{"Right", 40, -2, vk::Right}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(Touch, TapOnNewShowsPressedWhileDownAndRestartsTheGame) {
    Start();
    App().RunFor(600);
    ASSERT_EQ(Form1->SegX[Form1->Length - 1], 14);
    bool pressedWhileDown = false;
    Backend.Call(630, [&] { pressedWhileDown = Shows(Form1->NewGameImage, Form1->NEW2); });
    // Down at 610 and up at 650, so the look at 630 falls within the hold. The run ends at 660,
    // before the new game's first tick, which is why the head is at 10 again.
    Tap(610, Form1->NewGameImage);
    App().RunFor(60);
    EXPECT_TRUE(pressedWhileDown);
    EXPECT_EQ(Form1->SegX[Form1->Length - 1], 10) << "a new game";
    EXPECT_TRUE(Shows(Form1->NewGameImage, Form1->NEW1));
}

TEST_F(Touch, TapOnAButtonsEdgeLandsWhereAClickWould) {
    Start();
    const Rect r = Form1->Image3->WindowBounds();
    // The last pixel inside Exit, the finger rolling off it before it lifts.
    Backend.Touch(10, EventType::TouchDown, Form1->Handle(), r.Right() - 1, r.Bottom() - 1);
    // Four pixels right and three down from the touch, outside the picture, yet it still counts as
    // a click on Exit.
    Backend.Touch(50, EventType::TouchUp, Form1->Handle(), r.Right() + 3, r.Bottom() + 2);
    App().RunFor(100);
    EXPECT_TRUE(App().Terminated()) << "Exit was clicked";
}

TEST_F(Touch, SwipeStartingOnAButtonSteersAndClicksNothing) {
    Start();
    const Rect r = Form1->Image3->WindowBounds();
    bool pressed = false;
    // Between the touch at 10 and the first move at 20: the button shows pressed until the stroke
    // turns out to be a swipe.
    Backend.Call(12, [&] { pressed = Shows(Form1->Image3, Form1->EXIT2); });
    Stroke(10, Form1, r.Left + 35, r.Top + 20, r.Left + 35, r.Top - 20);
    App().RunFor(100);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(App().Terminated());
    EXPECT_TRUE(Shows(Form1->Image3, Form1->EXIT1));
    EXPECT_EQ(Form1->Direction, game::kHeadingUp);
}

TEST_F(Touch, SlowDragOffAButtonClicksNothingAndSteersNothing) {
    Start();
    const Rect r = Form1->Image3->WindowBounds();
    Backend.Touch(10, EventType::TouchDown, Form1->Handle(), r.Left + 35, r.Top + 20);
    // The finger travels 75 pixels, farther than the swipes above, but takes 490 ms over it, so it
    // is no swipe; having left the button, it is no click either.
    Backend.Touch(500, EventType::TouchMove, Form1->Handle(), r.Left - 40, r.Top + 20);
    Backend.Touch(520, EventType::TouchUp, Form1->Handle(), r.Left - 40, r.Top + 20);
    App().RunFor(530);
    EXPECT_FALSE(App().Terminated());
    EXPECT_EQ(Form1->Direction, game::kHeadingRight);
}

TEST_F(Touch, CancelledStrokeClicksNothing) {
    Start();
    // Held for 1000 ms so that the cancel at 30 comes first; the lift at 1010 lies beyond the end
    // of this run.
    Tap(10, Form1->Image3, 1000);
    Backend.Touch(30, EventType::TouchCancel, Form1->Handle(), 0, 0);
    App().RunFor(100);
    EXPECT_FALSE(App().Terminated());
    EXPECT_TRUE(Shows(Form1->Image3, Form1->EXIT1));
}

TEST_F(Touch, TapsOpenAboutAndCloseItAndSwipesMeanwhileGoToIt) {
    Start();
    bool aboutUp = false;
    Tap(100, Form1->AboutImage);
    Backend.Call(300, [&] { aboutUp = AboutBox->Visible() && AboutBox->IsActive(); });
    // A swipe on the disabled main window is an arrow key for About, which ignores it.
    Stroke(400, Form1, 250, 200, 250, 240);
    Tap(900, AboutBox->Image2);
    App().RunFor(1000);
    EXPECT_TRUE(aboutUp);
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_EQ(Form1->Direction, game::kHeadingRight) << "the swipe did not steer";
    EXPECT_TRUE(Shows(Form1->AboutImage, Form1->ABOUT1));
}

TEST_F(Touch, ScaledWindowTakesTouchesInItsPixels) {
    // Set before `Start`, so that the window is created at this scale.
    Scale = 2;
    Start();
    // 60 window pixels are 30 logical ones: enough for a swipe.
    Stroke(100, Form1, 500, 400, 500, 340);
    App().RunFor(140);
    EXPECT_EQ(Form1->Direction, game::kHeadingUp);
    App().RunFor(300);
    ASSERT_LT(Form1->SegY[Form1->Length - 1], 10);
    // The tap lifts at 540, exactly where the last run ends, so the new game has not moved yet and
    // the head is in its starting row.
    Tap(500, Form1->NewGameImage);
    App().RunFor(100);
    EXPECT_EQ(Form1->SegY[Form1->Length - 1], 10) << "New started again";
}

// Ends the game with 4 points, so the name prompt opens, and takes OK on it after `onPrompt`.
class TouchGameOver : public Touch {
protected:
    void PlayToThePrompt(const std::function<void()>& onPrompt) {
        Backend.Call(100, [&] { FoodAhead(); });
        // Turns the snake up after it has eaten on the first tick, so it meets the top wall
        // instead of the right one.
        Backend.Key(210, Form1->Handle(), vk::Up);
        Form4->OnActivate = [this, onPrompt, activate = Form4->OnActivate] {
            activate();
            // Runs `onPrompt` in an event of its own, after the activation has finished, and
            // queues the tap on OK only then, so the callback sees the prompt still open.
            Backend.Call(Now() + 1, [this, onPrompt] {
                onPrompt();
                Tap(Now() + 10, Form4->Image2);
            });
        };
        // Waits for the prompt to close as well, because the stopped timer alone does not show
        // that the result was entered.
        App().RunUntil([&] { return !Form1->Timer1.Enabled() && !Form4->Visible(); }, 20000);
    }
};

TEST_F(TouchGameOver, TheNameBoxTellsWhereItLies) {
    Start();
    bool told = false;
    PlayToThePrompt([&] {
        told = Backend.TextInputArea.Window == Form4->Handle() &&
               Backend.TextInputArea.Area == Form4->Edit1->WindowBounds();
    });
    EXPECT_TRUE(told);
    EXPECT_EQ(Form1->HiScores[0].Points, 4) << "the tap on OK entered the result";
}

TEST_F(TouchGameOver, TheScoreAndTheEndOfTheGameAreAnnounced) {
    Start();
    EXPECT_EQ(Backend.Announcements, std::vector<std::string>{"Score 0"});
    std::vector<std::string> atPrompt;
    // Copies the list while the prompt is open, which shows that the end of the game is announced
    // before the name is given.
    PlayToThePrompt([&] { atPrompt = Backend.Announcements; });
    EXPECT_EQ(atPrompt, (std::vector<std::string>{"Score 0", "Score 4", "Game over. Score 4"}));
    Tap(Now() + 10, Form1->NewGameImage);
    App().RunFor(100);
    EXPECT_EQ(Backend.Announcements.back(), "Score 0") << "a new game starts from nothing";
}

} // namespace
