/*
 * Drives a timer on a simulated clock and records the time of its ticks, so that whole schedules
 * can be compared exactly. Backend.Advance moves the clock without running the loop, Backend.Call
 * plants a change at a chosen moment, and RunFor lets the loop deliver what is due. The tests pin
 * down from which moment the next period counts after a late tick, a changed interval or a slow
 * handler.
 */
#include "Fixture.h"

#include "platform/Timer.h"

#include <vector>

using namespace platform;
using tanglepath::test::Headless;
using tanglepath::test::LoggingForm;

namespace {

// Form is declared before Tick because members are built in that order and Tick needs the form.
// Some tests replace the handler set here with their own.
struct TimerRig : Headless {
    LoggingForm* Form = App.CreateForm<LoggingForm>();
    Timer Tick{*Form, 100, true};
    std::vector<int64_t> Ticks;

    TimerRig() {
        Tick.OnTimer = [this] { Ticks.push_back(App.Now()); };
        Form->Show();
    }
};

} // namespace

TEST(Timer, RunsFromConstructionButTicksOnlyInALoop) {
    TimerRig rig;
    rig.Backend.Advance(250); // start-up work before the loop runs
    EXPECT_TRUE(rig.Ticks.empty());
    rig.App.RunFor(1);
    ASSERT_EQ(rig.Ticks.size(), 1u) << "a late loop gives one tick, not a burst";
    EXPECT_EQ(rig.Ticks[0], 250);
    rig.App.RunFor(200);
    // The next period counts from the late tick at 250, not from multiples of 100, hence 350 and
    // 450.
    EXPECT_EQ(rig.Ticks, (std::vector<int64_t>{250, 350, 450}));
}

TEST(Timer, WritesOfHeldAndNewValues) {
    struct Case {
        const char* Name;
        std::function<void(Timer&)> Change; // applied at t = 50
        std::vector<int64_t> Expected;      // ticks up to t = 400
    };
    const Case cases[] = {
        {"same interval keeps the period",
         [](Timer& t) { t.SetInterval(100); },
         {100, 200, 300, 400}},
        {"enabling an enabled timer keeps the period",
         [](Timer& t) { t.SetEnabled(true); },
         {100, 200, 300, 400}},
        {"new interval restarts the countdown",
         [](Timer& t) { t.SetInterval(80); },
         {130, 210, 290, 370}},
        {"disabling stops it", [](Timer& t) { t.SetEnabled(false); }, {}},
        {"disable then enable starts a fresh period",
         [](Timer& t) {
             t.SetEnabled(false);
             t.SetEnabled(true);
         },
         {150, 250, 350}},
        {"new interval while disabled waits for enabling",
         [](Timer& t) {
             t.SetEnabled(false);
             t.SetInterval(30);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TimerRig rig;
        // The change runs from inside the loop, halfway through the first period. A restarted
        // countdown therefore starts at 50: an interval of 80 first ticks at 130, and a fresh 100
        // at 150.
        rig.Backend.Call(50, [&] { c.Change(rig.Tick); });
        // The end of the run is included, since a tick at exactly 400 is expected.
        rig.App.RunFor(400);
        EXPECT_EQ(rig.Ticks, c.Expected);
    }
}

TEST(Timer, IntervalChangedInsideItsHandlerCountsFromThatTick) {
    TimerRig rig;
    rig.Tick.OnTimer = [&] {
        rig.Ticks.push_back(rig.App.Now());
        // The intervals shrink to 80, 60, 40 and 20, which gives the gaps between the expected
        // ticks. The tick at 300 sets the interval to 0, and after that no more ticks come.
        rig.Tick.SetInterval(rig.Tick.Interval() - 20);
    };
    rig.App.RunFor(400);
    EXPECT_EQ(rig.Ticks, (std::vector<int64_t>{100, 180, 240, 280, 300}));
}

TEST(Timer, OverrunningHandlerGetsOneLateTick) {
    TimerRig rig;
    rig.Tick.OnTimer = [&] {
        rig.Ticks.push_back(rig.App.Now());
        if (rig.Ticks.size() == 1) {
            // The handler starts at 100 and ends at 450. The ticks due at 200, 300 and 400 merge
            // into one at 450, from which the next period counts.
            rig.Backend.Advance(350); // a handler that runs three and a half periods
        }
    };
    rig.App.RunFor(700);
    EXPECT_EQ(rig.Ticks, (std::vector<int64_t>{100, 450, 550, 650}));
}

TEST(Timer, IdleLoopWithNoTimerWaitsForInputOnly) {
    Headless h;
    auto* form = h.App.CreateForm<LoggingForm>();
    form->Show();
    h.Backend.Key(5000, form->Handle(), vk::Left);
    // The empty check must come first, as back() on an empty log is undefined. The limit of 10000
    // ends the wait if the key does not arrive.
    h.App.RunUntil([&] { return !form->Log.empty() && form->Log.back() == "key:37"; }, 10000);
    EXPECT_EQ(h.App.Now(), 5000) << "the loop slept until the input came";
}
