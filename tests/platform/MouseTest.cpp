/*
 * Queues presses and releases on the headless backend, runs the application's loop until the queue
 * is empty, and compares the window's log with the expected lines. The table cases share one path:
 * RunSteps builds a fresh application, feeds it the steps and returns the log, so a press in one
 * case cannot pair with one in the next. The modal test drives the same backend itself, because
 * there the click handler starts a loop of its own while a release is still being handled.
 */
#include "Fixture.h"

#include <vector>

using namespace platform;
using tanglepath::test::Headless;
using tanglepath::test::LoggingForm;

namespace {

using Log = std::vector<std::string>;

// X and Y are measured from the window's top left corner, so negative values lie left of or above
// the window.
struct Step {
    int64_t At;
    bool Press; // else release
    MouseButton Button;
    int X;
    int Y;
};

Log RunSteps(const std::vector<Step>& steps) {
    Headless h;
    auto* form = h.App.CreateForm<LoggingForm>();
    form->Show();
    // Showing the window logs an "activate" line. Clearing it here leaves only what the steps
    // cause.
    form->Log.clear();
    for (const Step& s : steps) {
        if (s.Press) {
            h.Backend.Press(s.At, form->Handle(), s.Button, s.X, s.Y);
        } else {
            h.Backend.Release(s.At, form->Handle(), s.Button, s.X, s.Y);
        }
    }
    h.App.RunUntil([&] { return !h.Backend.Pending(); }, 10000);
    return form->Log;
}

constexpr auto L = MouseButton::Left;
constexpr auto R = MouseButton::Right;
constexpr auto M = MouseButton::Middle;
// The button lies at (10, 10), 50 x 30.
constexpr int In = 20;
// The button covers 10..59 across and 10..39 down, so 20 is inside in both directions and 150 is
// off it to the right.
constexpr int Out = 150;

} // namespace

// A left press captures the mouse, so its release is logged even at (-40, -40), but it clicks only
// over the button. A right press does not capture. Two left presses 100 apart at one spot make a
// double click, whose second press gives no click; 600 apart, or 3 pixels apart, they stay single.
TEST(MouseRule, PressesReleasesAndClicks) {
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        Log Expected;
    };
    const Case cases[] = {
        {"left press and release inside: click before mouse-up",
         {{0, true, L, In, In}, {10, false, L, In, In}},
         {"down:left", "click", "up:left"}},
        {"left released outside: captured mouse-up, no click",
         {{0, true, L, In, In}, {10, false, L, Out, In}},
         {"down:left", "up:left"}},
        {"left released outside the window altogether",
         {{0, true, L, In, In}, {10, false, L, -40, -40}},
         {"down:left", "up:left"}},
        {"right press and release: no click",
         {{0, true, R, In, In}, {10, false, R, In, In}},
         {"down:right", "up:right"}},
        {"middle press and release: no click",
         {{0, true, M, In, In}, {10, false, M, In, In}},
         {"down:middle", "up:middle"}},
        {"right release off the control does not reach it",
         {{0, true, R, In, In}, {10, false, R, Out, In}},
         {"down:right"}},
        {"press outside, release inside: mouse-up only",
         {{0, true, L, Out, In}, {10, false, L, In, In}},
         {"up:left"}},
        {"double click: second press is no click",
         {{0, true, L, In, In},
          {10, false, L, In, In},
          {100, true, L, In, In},
          {110, false, L, In, In}},
         {"down:left", "click", "up:left", "down:left", "up:left"}},
        {"triple click: the third press clicks again",
         {{0, true, L, In, In},
          {10, false, L, In, In},
          {100, true, L, In, In},
          {110, false, L, In, In},
          {200, true, L, In, In},
          {210, false, L, In, In}},
         {"down:left", "click", "up:left", "down:left", "up:left", "down:left", "click",
          "up:left"}},
        {"presses far apart in time are single clicks",
         {{0, true, L, In, In},
          {10, false, L, In, In},
          {600, true, L, In, In},
          {610, false, L, In, In}},
         {"down:left", "click", "up:left", "down:left", "click", "up:left"}},
        {"presses a few pixels apart are single clicks",
         {{0, true, L, In, In},
          {10, false, L, In, In},
          {100, true, L, In + 3, In},
          {110, false, L, In + 3, In}},
         {"down:left", "click", "up:left", "down:left", "click", "up:left"}},
        {"a right press between breaks the pair",
         {{0, true, L, In, In},
          {10, false, L, In, In},
          {50, true, R, In, In},
          {60, false, R, In, In},
          {100, true, L, In, In},
          {110, false, L, In, In}},
         {"down:left", "click", "up:left", "down:right", "up:right", "down:left", "click",
          "up:left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RunSteps(c.Steps), c.Expected);
    }
}

// The click runs inside the handling of the release and before its mouse-up, so "up:left" has to
// wait until ShowModal returns. The second "activate" is the main window taking over again, which
// happens before "modal-closed".
TEST(MouseRule, ClickHandlerThatOpensAModalWindowDelaysTheMouseUp) {
    Headless h;
    auto* main = h.App.CreateForm<LoggingForm>("Main");
    auto* dialog = h.App.CreateForm<LoggingForm>("Dialog");
    main->Show();
    main->OnButtonClick = [&] {
        main->Log.push_back("modal-open");
        dialog->ShowModal();
        main->Log.push_back("modal-closed");
    };
    h.Backend.Press(0, main->Handle(), L, In, In);
    h.Backend.Release(10, main->Handle(), L, In, In);
    h.Backend.Key(100, dialog->Handle(), vk::Escape);
    // Setting the handler after queueing the key is early enough, since queued events are
    // delivered only once the loop runs. The key at 100 then arrives while ShowModal is still
    // waiting, and it is what ends that wait.
    dialog->OnKeyDown = [&](int, ShiftState) { dialog->Close(); };
    h.App.RunUntil([&] { return !h.Backend.Pending() && !dialog->Visible(); }, 1000);
    EXPECT_EQ(main->Log, (Log{"activate", "down:left", "click", "modal-open", "activate",
                              "modal-closed", "up:left"}));
}
