/*
 * Feeds pad buttons, stick positions and unpluggings to the headless backend and checks which
 * keys, presses and clicks reach the windows. PadWindow supplies a shown window with two bindings;
 * a test queues events with their times, Run works through them, and the log tells the outcome.
 * Arrow keys come from the stick and the direction buttons without a binding. The later tests
 * cover who owns a held button when a modal window opens or closes, or when a pad goes away.
 */
#include "Fixture.h"

#include <string>
#include <vector>

using namespace platform;
using tanglepath::test::Headless;
using tanglepath::test::LoggingForm;

namespace {

using Log = std::vector<std::string>;

// A window whose picture stands for A and whose key for B is Escape.
struct PadWindow : Headless {
    // The log is cleared after Show, so an "activate" found in it later comes from a modal window
    // having closed.
    PadWindow() {
        form = App.CreateForm<LoggingForm>();
        form->BindPad(PadButton::A, form->Button);
        form->BindPadKey(PadButton::B, vk::Escape);
        form->Show();
        form->Log.clear();
    }
    // Events have to be queued before this call. A modal window opened by one of them is served
    // within the same run.
    Log Run() {
        App.RunUntil([&] { return !Backend.Pending(); }, 10000);
        return form->Log;
    }
    LoggingForm* form = nullptr;
};

} // namespace

// The key is sent when the value goes above 16384, and the axis is armed again only once it falls
// below 8192. So 20000, 9000, 20000 gives one key, while 20000, 8191, 20000 gives two. The gap
// keeps a stick trembling near one threshold from repeating the key. Crossing to the opposite side
// needs no stop in the middle.
TEST(PadInput, TheStickIsAnArrowKeyPastHalfItsRangeWithHysteresis) {
    struct Case {
        const char* Name;
        PadAxis Axis;
        std::vector<int> Values;
        Log Expected;
    };
    const Case cases[] = {
        {"half the range itself is not past it", PadAxis::LeftX, {16384}, {}},
        {"just past half: the arrow key", PadAxis::LeftX, {16385}, {"key:39"}},
        {"held out and moved about there: once",
         PadAxis::LeftX,
         {20000, 32767, 17000, 30000},
         {"key:39"}},
        {"back between the thresholds and out again: nothing new",
         PadAxis::LeftX,
         {20000, 9000, 20000},
         {"key:39"}},
        {"back inside a quarter and out again: again",
         PadAxis::LeftX,
         {20000, 8191, 20000},
         {"key:39", "key:39"}},
        {"a quarter itself is not back", PadAxis::LeftX, {20000, 8192, 20000}, {"key:39"}},
        {"left", PadAxis::LeftX, {-32767}, {"key:37"}},
        {"down is positive", PadAxis::LeftY, {32767}, {"key:40"}},
        {"up", PadAxis::LeftY, {-20000}, {"key:38"}},
        {"from one side straight to the other: that side's key",
         PadAxis::LeftY,
         {-32767, 32767},
         {"key:38", "key:40"}},
        {"never past half: nothing", PadAxis::LeftY, {-16000, 16000, 0}, {}},
    };
    for (const Case& c : cases) {
        PadWindow w;
        int64_t at = 10;
        for (int value : c.Values) {
            // The time grows before it is used, so the first value comes at 20 and each later one
            // 10 after the last.
            w.Backend.PadMotion(at += 10, 1, c.Axis, value);
        }
        EXPECT_EQ(w.Run(), c.Expected) << c.Name;
    }
}

// Four motions give three keys: the one at 40 repeats what pad 1 already holds on that axis. State
// kept per axis alone would also lose pad 2's key, and state kept per pad alone would lose the
// diagonal's second one.
TEST(PadInput, EachAxisAndEachPadKeepsItsOwnState) {
    PadWindow w;
    w.Backend.PadMotion(10, 1, PadAxis::LeftX, 30000);
    w.Backend.PadMotion(20, 1, PadAxis::LeftY, 30000); // diagonal: the second axis too
    w.Backend.PadMotion(30, 2, PadAxis::LeftX, 30000); // another pad's stick is its own
    w.Backend.PadMotion(40, 1, PadAxis::LeftX, 30000);
    EXPECT_EQ(w.Run(), (Log{"key:39", "key:40", "key:39"}));
}

// The four releases add nothing to the log. The presses share the time 10, and their keys come in
// the order they were queued.
TEST(PadInput, TheDpadIsTheArrowKeysOnEveryWindowAndActsOnThePress) {
    PadWindow w;
    for (PadButton b : {PadButton::Left, PadButton::Up, PadButton::Right, PadButton::Down}) {
        w.Backend.PadDown(10, 1, b);
        w.Backend.PadUp(20, 1, b);
    }
    EXPECT_EQ(w.Run(), (Log{"key:37", "key:38", "key:39", "key:40"}));
}

TEST(PadInput, APictureIsPressedWhileHeldAndClickedOnRelease) {
    PadWindow w;
    w.Backend.PadDown(10, 1, PadButton::A);
    // "held" is logged between press and release, which shows that the click waits for the release
    // however long the button is down.
    w.Backend.Call(500, [&] { w.form->Log.push_back("held"); });
    w.Backend.PadUp(1000, 1, PadButton::A);
    // A press that follows at once is a click again, never the second of a double click.
    w.Backend.PadDown(1010, 1, PadButton::A);
    w.Backend.PadUp(1020, 1, PadButton::A);
    EXPECT_EQ(w.Run(),
              (Log{"down:left", "held", "click", "up:left", "down:left", "click", "up:left"}));
}

// 27 is Escape, bound to B by PadWindow. The other four buttons have no binding and leave no line.
TEST(PadInput, AKeyBindingSendsItsKeyAndUnboundButtonsDoNothing) {
    PadWindow w;
    for (PadButton b :
         {PadButton::B, PadButton::X, PadButton::Y, PadButton::Start, PadButton::Back}) {
        w.Backend.PadDown(10, 1, b);
        w.Backend.PadUp(20, 1, b);
    }
    EXPECT_EQ(w.Run(), (Log{"key:27"}));
}

// X is bound on both windows, so only the modal state decides which one gets it. A is bound on the
// window below alone and must not fall through to it.
TEST(PadInput, ButtonsGoToTheModalWindowOnly) {
    PadWindow w;
    auto* dialog = w.App.CreateForm<LoggingForm>("Dialog");
    dialog->BindPad(PadButton::X, dialog->Button);
    w.form->BindPad(PadButton::X, w.form->Button);
    // ShowModal does not return until the call at 70 closes the dialog, so the events from 20 to
    // 60 are handled while it waits.
    w.Backend.Call(10, [&] { dialog->ShowModal(); });
    w.Backend.PadDown(20, 1, PadButton::X);
    w.Backend.PadUp(30, 1, PadButton::X);
    w.Backend.PadDown(40, 1, PadButton::Right);
    w.Backend.PadDown(50, 1, PadButton::A); // bound on the window below, not on this one
    w.Backend.PadUp(60, 1, PadButton::A);
    w.Backend.Call(70, [&] { dialog->Close(); });
    w.Run();
    EXPECT_EQ(w.form->Log, (Log{"activate"})) << "the window below took nothing";
    EXPECT_EQ(dialog->Log, (Log{"activate", "down:left", "click", "up:left", "key:39"}));
}

// The picture is let go when the dialog opens, which is why "up:left" comes before "activate". The
// release at 50 then finds nothing held in the first window and adds no second "up:left" and no
// click.
TEST(PadInput, AWindowOpeningOverAHeldPictureReleasesItWithoutAClick) {
    PadWindow w;
    auto* dialog = w.App.CreateForm<LoggingForm>("Dialog");
    w.Backend.PadDown(10, 1, PadButton::A);
    w.Backend.Call(20, [&] { dialog->ShowModal(); });
    w.Backend.PadUp(30, 1, PadButton::A); // to the dialog, which holds nothing
    w.Backend.Call(40, [&] { dialog->Close(); });
    w.Backend.PadUp(50, 1, PadButton::A);
    EXPECT_EQ(w.Run(), (Log{"down:left", "up:left", "activate"}));
}

// Escape only logs "key:27" here, because the dialog has no handler that closes it; the call at 40
// does that. The picture still gets its mouse-up, so it is not left looking pressed, but the
// release at 50 neither clicks it nor reaches the window below.
TEST(PadInput, APictureWhoseWindowClosedMeanwhileIsReleasedWithoutAClick) {
    PadWindow w;
    auto* dialog = w.App.CreateForm<LoggingForm>("Dialog");
    dialog->BindPad(PadButton::A, dialog->Button);
    w.Backend.Call(10, [&] { dialog->ShowModal(); });
    w.Backend.PadDown(20, 1, PadButton::A);
    w.Backend.Key(30, dialog->Handle(), vk::Escape);
    w.Backend.Call(40, [&] { dialog->Close(); });
    w.Backend.PadUp(50, 1, PadButton::A);
    w.Run();
    EXPECT_EQ(dialog->Log, (Log{"activate", "down:left", "key:27", "up:left"}));
    EXPECT_EQ(w.form->Log, (Log{"activate"}));
}

// Both pads hold the same picture, each with a press of its own. Releasing pad 2 clicks although
// pad 1 is still down; removing pad 1 then gives the last "up:left" without a click.
TEST(PadInput, SeveralPadsEachPressAndUnpluggingReleasesWithoutAClick) {
    PadWindow w;
    w.Backend.PadDown(10, 1, PadButton::A);
    w.Backend.PadDown(20, 2, PadButton::A);
    w.Backend.PadUp(30, 2, PadButton::A);
    w.Backend.PadRemoved(40, 1);
    w.Backend.PadUp(50, 1, PadButton::A); // gone: its release is nobody's
    w.Backend.PadRemoved(60, 3);          // never seen: nothing
    EXPECT_EQ(w.Run(), (Log{"down:left", "down:left", "click", "up:left", "up:left"}));
}

// The second press is dropped while the button counts as held, so one release is enough to end it.
TEST(PadInput, AHeldButtonPressedAgainWithoutReleaseIsOnePress) {
    PadWindow w;
    w.Backend.PadDown(10, 1, PadButton::A);
    w.Backend.PadDown(20, 1, PadButton::A);
    w.Backend.PadUp(30, 1, PadButton::A);
    EXPECT_EQ(w.Run(), (Log{"down:left", "click", "up:left"}));
}
