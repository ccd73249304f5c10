/*
 * Checks modal windows on a headless backend with a simulated clock. ShowModal blocks in a loop of
 * its own, so each test queues the opening as a call and queues the later steps at higher times,
 * to be run by that inner loop. Nested windows unwind innermost first, and code after ShowModal
 * runs only once its window has closed or the program has ended. Results are gathered in locals
 * and logs, and checked after the outer run stops.
 */
#include "Fixture.h"

#include "platform/Timer.h"

using namespace platform;
using tanglepath::test::Headless;
using tanglepath::test::LoggingForm;

namespace {

struct ModalRig : Headless {
    LoggingForm* Main = App.CreateForm<LoggingForm>("Main");
    LoggingForm* Dialog = App.CreateForm<LoggingForm>("Dialog");
    LoggingForm* Prompt = App.CreateForm<LoggingForm>("Prompt");
    // Declared after Main because its initialiser dereferences it; members are built in
    // declaration order.
    Timer Tick{*Main, 100, true};
    int Ticks = 0;

    ModalRig() {
        Tick.OnTimer = [this] { ++Ticks; };
        // Gives the main window its first "activate", which the expected logs below count.
        Main->Show();
    }
};

} // namespace

TEST(Modal, KeepsTickingAndTakesAllInput) {
    ModalRig rig;
    // Stays -1 until the call at 1050 has run, which the stop condition relies on.
    int ticksWhileOpen = -1;
    bool mainDisabled = false;
    rig.Backend.Call(50, [&] { rig.Dialog->ShowModal(); });
    rig.Backend.Key(100, rig.Main->Handle(), vk::Left); // routed by the active window
    rig.Backend.Press(120, rig.Main->Handle(), MouseButton::Left, 20, 20);
    // Aimed at the button, so without the modal block the main window would log a press and a
    // click.
    rig.Backend.Release(130, rig.Main->Handle(), MouseButton::Left, 20, 20);
    rig.Backend.Call(1050, [&] {
        ticksWhileOpen = rig.Ticks;
        mainDisabled = !rig.Main->IsActive() && rig.Dialog->IsActive();
        rig.Dialog->Close();
    });
    rig.App.RunUntil([&] { return ticksWhileOpen >= 0 && !rig.Dialog->Visible(); }, 2000);
    // One tick per 100 from 100 to 1000, and the count is read at 1050.
    EXPECT_EQ(ticksWhileOpen, 10) << "the timer kept ticking inside the modal loop";
    EXPECT_TRUE(mainDisabled);
    EXPECT_EQ(rig.Main->Log, (std::vector<std::string>{"activate", "activate"}))
        << "the main window got no key or click while the dialog was up";
    EXPECT_EQ(rig.Dialog->Log, (std::vector<std::string>{"activate", "key:37"}));
    EXPECT_FALSE(rig.Backend.IsVisible(rig.Dialog->Handle()));
    EXPECT_EQ(rig.Backend.FocusedWindow(), rig.Main->Handle()) << "focus handed back";
}

TEST(Modal, NestsAPromptOpenedByATick) {
    ModalRig rig;
    std::vector<std::string> order;
    rig.Tick.OnTimer = [&] {
        ++rig.Ticks;
        if (rig.Ticks == 3) {
            // Timers go on inside modal loops, so it is stopped before the prompt opens and no
            // further tick reaches this handler.
            rig.Tick.SetEnabled(false);
            order.push_back("prompt opens");
            // Runs at 300, in the timer handler called from the dialog's loop. The handler is
            // suspended here until the prompt closes at 400, so "prompt closed" is recorded before
            // the step at 500.
            rig.Prompt->ShowModal();
            order.push_back("prompt closed");
        }
    };
    rig.Backend.Call(50, [&] {
        rig.Dialog->ShowModal();
        order.push_back("dialog closed");
    });
    rig.Backend.Call(400, [&] {
        order.push_back(rig.Prompt->IsActive() && rig.Dialog->Visible() ? "prompt above dialog"
                                                                        : "wrong stacking");
        rig.Prompt->Close();
    });
    rig.Backend.Call(500, [&] {
        order.push_back(rig.Dialog->IsActive() ? "dialog active again" : "dialog not active");
        rig.Dialog->Close();
    });
    // Five entries mean that both ShowModal calls have returned; otherwise the run ends at the
    // time limit and the comparison fails.
    rig.App.RunUntil([&] { return order.size() == 5; }, 2000);
    EXPECT_EQ(order,
              (std::vector<std::string>{"prompt opens", "prompt above dialog", "prompt closed",
                                        "dialog active again", "dialog closed"}));
    EXPECT_EQ(rig.Dialog->Log, (std::vector<std::string>{"activate", "activate"}))
        << "the dialog is activated again when the prompt above it closes";
}

TEST(Modal, CloseRequests) {
    struct Case {
        const char* Name;
        bool OnMain;
        bool ProgramEnds;
    };
    for (const Case& c : {Case{"on the modal window: only it closes", false, false},
                          Case{"on the main window: the program ends", true, true}}) {
        SCOPED_TRACE(c.Name);
        ModalRig rig;
        bool returned = false;
        rig.Backend.Call(10, [&] {
            rig.Dialog->ShowModal();
            returned = true;
        });
        // Arrives at 50, while the dialog has been modal since 10. Either target must make
        // ShowModal return, but only the main window also ends the application.
        rig.Backend.RequestClose(50, c.OnMain ? rig.Main->Handle() : rig.Dialog->Handle());
        rig.App.RunUntil([&] { return returned; }, 1000);
        EXPECT_TRUE(returned) << "the modal loop unwound";
        EXPECT_EQ(rig.App.Terminated(), c.ProgramEnds);
        EXPECT_FALSE(rig.Dialog->Visible());
    }
}

TEST(Modal, SessionEndUnwindsNestedLoops) {
    ModalRig rig;
    std::vector<std::string> order;
    rig.Backend.Call(10, [&] {
        rig.Dialog->ShowModal();
        order.push_back("dialog returned");
    });
    // Executed by the dialog's loop, so the prompt's loop is nested within it.
    rig.Backend.Call(20, [&] {
        rig.Prompt->ShowModal();
        order.push_back("prompt returned");
    });
    rig.Backend.Quit(30);
    // Queued after the quit, so it must not run while the two loops unwind.
    rig.Backend.Call(40, [&] { order.push_back("still running"); });
    // The condition never holds, so the run ends by termination or by the limit; the next check
    // tells which.
    rig.App.RunUntil([] { return false; }, 1000);
    EXPECT_TRUE(rig.App.Terminated());
    EXPECT_EQ(order, (std::vector<std::string>{"prompt returned", "dialog returned"}));
}

TEST(Activation, FiresOnShowAndWhenAWindowAboveCloses) {
    ModalRig rig;
    rig.Backend.Call(10, [&] { rig.Dialog->ShowModal(); });
    rig.Backend.Call(20, [&] { rig.Dialog->Close(); });
    rig.Backend.Call(30, [&] { rig.Dialog->ShowModal(); });
    rig.Backend.Call(40, [&] { rig.Dialog->Close(); });
    rig.App.RunUntil([&] { return !rig.Backend.Pending(); }, 1000);
    // One entry for the first showing and one for each of the two times the dialog closed above
    // it.
    EXPECT_EQ(rig.Main->Log, (std::vector<std::string>{"activate", "activate", "activate"}));
    EXPECT_EQ(rig.Dialog->Log, (std::vector<std::string>{"activate", "activate"}));
}

TEST(Modal, EachShowingNamesTheWindowItIsModalFor) {
    ModalRig rig;
    std::vector<WindowId> owners;
    const auto note = [&](LoggingForm* form) {
        // Read before closing, while the window is still modal for its owner.
        owners.push_back(rig.Backend.GetWindow(form->Handle()).ModalFor);
        form->Close();
    };
    // The prompt opens over the dialog once, then over the main window.
    rig.Backend.Call(10, [&] { rig.Dialog->ShowModal(); });
    rig.Backend.Call(20, [&] { rig.Prompt->ShowModal(); });
    rig.Backend.Call(30, [&] { note(rig.Prompt); });
    rig.Backend.Call(40, [&] { note(rig.Dialog); });
    // By now the dialog has closed, so the same prompt must name the main window and not the owner
    // from its first showing.
    rig.Backend.Call(50, [&] { rig.Prompt->ShowModal(); });
    rig.Backend.Call(60, [&] { note(rig.Prompt); });
    rig.App.RunUntil([&] { return owners.size() == 3; }, 1000);
    EXPECT_EQ(owners, (std::vector<WindowId>{rig.Dialog->Handle(), rig.Main->Handle(),
                                             rig.Main->Handle()}));
    EXPECT_EQ(rig.Backend.GetWindow(rig.Prompt->Handle()).Showings, 2);
    EXPECT_EQ(rig.Backend.GetWindow(rig.Main->Handle()).ModalFor, kNoWindow);
}

TEST(Modal, WindowSystemFocusOnADisabledWindowGoesBackToTheModalOne) {
    struct Case {
        const char* Name;
        bool DialogOpen;
        // Window handles exist only once a rig is built, so the case holds a function that picks
        // one from it; a lambda without captures converts to such a pointer.
        WindowId (*Expected)(ModalRig&);
    };
    for (const Case& c :
         {Case{"under a modal window", true, [](ModalRig& r) { return r.Dialog->Handle(); }},
          Case{"with none open", false, [](ModalRig& r) { return r.Main->Handle(); }}}) {
        SCOPED_TRACE(c.Name);
        ModalRig rig;
        WindowId focused = kNoWindow;
        if (c.DialogOpen) {
            rig.Backend.Call(10, [&] { rig.Dialog->ShowModal(); });
        }
        rig.Backend.FocusIn(20, rig.Main->Handle());
        rig.Backend.Call(30, [&] {
            // Taken 10 after the window system gave focus to the main window, and before Close can
            // hand focus back.
            focused = rig.Backend.FocusedWindow();
            rig.Dialog->Close();
        });
        rig.App.RunUntil([&] { return focused != kNoWindow; }, 1000);
        EXPECT_EQ(focused, c.Expected(rig));
        // Shown, and again when the dialog above closed; the window system's focus is no
        // activation of ours.
        EXPECT_EQ(rig.Main->Log.size(), c.DialogOpen ? 2u : 1u);
    }
}

// A window system that leaves placing to the program: each showing goes over the owner, a
// change of the work area re-places every modal window over its owner's new place, and one
// the player moved stays where they put it until it is shown again.
TEST(Modal, PlacedOverTheOwnerWhereTheBackendLeavesItToTheLayer) {
    ModalRig rig;
    LoggingForm* small = rig.App.CreateForm<LoggingForm>("Small", 100, 60);
    // Setting a work area turns on placing by the application; with none the backend's position
    // stands, as the last test shows.
    rig.Backend.Work = {0, 0, 1000, 800};
    rig.Backend.Drag(rig.Main->Handle(), 100, 50);    // main 200 x 100 at (100, 50)
    rig.Backend.MoveWindow(rig.Main->Handle(), 0, 0); // the player's place holds
    Event workAreaChanged;
    workAreaChanged.Type = EventType::WorkAreaChanged;
    const auto at = [&](LoggingForm* form) {
        const Rect r = rig.Backend.WindowRect(form->Handle());
        return std::pair{r.Left, r.Top};
    };
    std::vector<std::pair<int, int>> seen;
    rig.Backend.Call(10, [&] { rig.Dialog->ShowModal(); });
    rig.Backend.Call(20, [&] { small->ShowModal(); });
    rig.Backend.Call(30, [&] {
        seen.push_back(at(rig.Dialog));
        seen.push_back(at(small));
        // The work area shrinks: the main window's place is the backend's; the modal windows
        // follow it, kept inside the new work area.
        rig.Backend.Work = {0, 0, 250, 800};
        rig.Backend.Drag(rig.Main->Handle(), 120, 300);
        // Posted at 31, after the move at 30 and before the positions are read at 40.
        rig.Backend.Post(31, workAreaChanged);
    });
    rig.Backend.Call(40, [&] {
        seen.push_back(at(rig.Dialog));
        seen.push_back(at(small));
        // Stands for the player moving the window; the change posted next must leave it at (7, 9).
        rig.Backend.Drag(small->Handle(), 7, 9);
        rig.Backend.Post(41, workAreaChanged);
    });
    rig.Backend.Call(50, [&] {
        seen.push_back(at(small));
        small->Close();
    });
    rig.Backend.Call(60, [&] { small->ShowModal(); }); // over the dialog again
    rig.Backend.Call(70, [&] {
        seen.push_back(at(small));
        small->Close();
        rig.Dialog->Close();
    });
    rig.App.RunUntil([&] { return !rig.Backend.Pending() && !rig.Dialog->Visible(); }, 1000);
    // The dialog matches the main window's size and first lands on it at (100, 50); small, 100 by
    // 60, is centred in it at (150, 70). After the change the dialog wants x 120 but is held to
    // 250 - 200 = 50, and small follows to 50 + 50 = 100 and 300 + 20 = 320. That needs the owner
    // re-placed before the window above it. The last entry shows that a new showing forgets the
    // dragged place.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                        {100, 50}, {150, 70}, {50, 300}, {100, 320}, {7, 9}, {100, 320}}));
}

TEST(Modal, LeftWhereTheBackendPlacesItWithNoWorkArea) {
    ModalRig rig;
    rig.Backend.Drag(rig.Main->Handle(), 100, 50);
    // A value no placed window here would have, so the comparison fails if the call at 20 never
    // runs.
    Rect placed{-1, -1, 0, 0};
    rig.Backend.Call(10, [&] { rig.Dialog->ShowModal(); });
    rig.Backend.Call(20, [&] {
        placed = rig.Backend.WindowRect(rig.Dialog->Handle());
        rig.Dialog->Close();
    });
    rig.App.RunUntil([&] { return !rig.Backend.Pending(); }, 1000);
    // Centred over the main window it would be at (100, 50); (0, 0) shows that the application did
    // not move it.
    EXPECT_EQ(placed, (Rect{0, 0, 200, 100}));
}
