#pragma once

#include "platform/Events.h"
#include "platform/Gesture.h"

namespace platform {

class Application;

// A finger on a touch screen as the keyboard and mouse the windows know: the stroke presses
// the left button where it goes down, a tap releases it there (a click), a swipe is the arrow
// key of its direction on the window that has the keyboard and releases the button off the
// window, and any other stroke releases it where it ends, as a drag of the mouse would.
class TouchInput {
public:
    explicit TouchInput(Application& app) : app_(app) {}

    void Down(WindowId window, int x, int y);
    void Move(WindowId window, int x, int y);
    void Up(WindowId window, int x, int y);
    void Cancel();

private:
    void Steer(GestureRecogniser::Direction direction);

    Application& app_;
    GestureRecogniser gesture_;
    WindowId window_ = kNoWindow;
};

} // namespace platform
