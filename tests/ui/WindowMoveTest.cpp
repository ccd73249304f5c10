/*
 * Asks the backend, point by point, whether a press there would drag a window, and compares the
 * answers with tables of expected results. Each test calls Start first, since the forms exist only
 * after it. Checks on a dialog go through WhileModal, which runs them from inside the message loop
 * while the dialog is up.
 */
#include "UiFixture.h"

#include <vector>

using namespace platform;
using tanglepath::test::UiTest;

namespace {

struct Point {
    const char* Where;
    int X;
    int Y;
    bool Moves;
};

} // namespace

// A drag moves a borderless window only from its background, where a press does nothing else.
class WindowMove : public UiTest {
protected:
    // Uses EXPECT, so one wrong point does not hide the ones after it; the message gives the
    // window's caption and the point's label.
    void ExpectPoints(Form* form, const std::vector<Point>& points) {
        for (const Point& p : points) {
            EXPECT_EQ(Backend.IsDragPoint(form->Handle(), p.X, p.Y), p.Moves)
                << form->Caption() << ", " << p.Where;
        }
    }
    // Runs `check` while `form` is shown modally, then closes it.
    void WhileModal(Form* form, const std::function<void()>& check) {
        bool done = false;
        // ShowModal returns only once the window closes, so the check needs a call of its own, due
        // 10 ms later, that runs while this one is still waiting.
        Backend.Call(Now() + 10, [&] { form->ShowModal(); });
        Backend.Call(Now() + 20, [&] {
            check();
            form->Close();
            done = true;
        });
        // Also waits for the window to be hidden, so a second WhileModal in the same test does not
        // start under the first dialog.
        App().RunUntil([&] { return done && !form->Visible(); }, 1000);
        // Without this, a check that never ran within the time limit would let the test pass with
        // nothing compared.
        ASSERT_TRUE(done);
    }
};

TEST_F(WindowMove, MainWindowMovesByItsFrameOnly) {
    Start();
    ExpectPoints(Form1, {{"top-left corner of the frame", 3, 3, true},
                         {"frame below the board", 250, 430, true},
                         {"frame right of the board", 518, 100, true},
                         {"Score caption", 550, 200, true},
                         {"score read-out", 556, 222, true},
                         {"board", 250, 200, false},
                         {"bevel round the board", 9, 9, false},
                         {"New", 560, 265, false},
                         {"Scores", 560, 305, false},
                         {"About", 560, 345, false},
                         {"Exit", 560, 385, false}});
}

TEST_F(WindowMove, NeverWhileDisabledUnderAModalWindow) {
    Start();
    WhileModal(AboutBox, [&] {
        ExpectPoints(Form1, {{"frame, under the About window", 3, 3, false}});
        ExpectPoints(AboutBox, {{"credits picture", 300, 40, true},
                                {"beside OK", 20, 250, true},
                                {"OK", 80, 250, false}});
    });
    // The same point as under the dialog, now expected to move: the block must end with the modal
    // window.
    ExpectPoints(Form1, {{"frame, the About window closed", 3, 3, true}});
}

TEST_F(WindowMove, DialogsMoveByTheirBackgroundOnly) {
    Start();
    WhileModal(Form3, [&] {
        ExpectPoints(Form3, {{"frame", 5, 5, true},
                             {"a name", 40, 65, true},
                             {"a score", 175, 125, true},
                             {"OK", 120, 250, false}});
    });
    WhileModal(Form4, [&] {
        ExpectPoints(Form4, {{"frame", 5, 5, true},
                             {"the words", 125, 20, true},
                             {"name box", 30, 50, false},
                             {"OK", 200, 50, false}});
    });
}
