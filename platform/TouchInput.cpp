#include "platform/TouchInput.h"

#include "platform/Application.h"

namespace platform {

namespace {

// A point no window contains: the release that ends a swipe clicks nothing.
constexpr int kOffWindow = -1;

} // namespace

void TouchInput::Down(WindowId window, int x, int y) {
    if (gesture_.Active()) {
        return;
    }
    gesture_.Begin(x, y, app_.Now());
    window_ = window;
    app_.PressAt(window, x, y);
}

void TouchInput::Move(WindowId window, int x, int y) {
    if (!gesture_.Active() || window != window_) {
        return;
    }
    const GestureRecogniser::Direction direction = gesture_.Move(x, y, app_.Now());
    app_.MoveTo(window, x, y);
    Steer(direction);
}

void TouchInput::Up(WindowId window, int x, int y) {
    if (!gesture_.Active() || window != window_) {
        return;
    }
    GestureRecogniser::Direction direction = GestureRecogniser::Direction::None;
    const GestureRecogniser::Stroke stroke = gesture_.End(x, y, app_.Now(), direction);
    window_ = kNoWindow;
    // The stroke is over before anything runs: a click may open a modal window, whose loop
    // takes the next strokes.
    Steer(direction);
    switch (stroke) {
    case GestureRecogniser::Stroke::Tap:
        // Where the finger went down: a finger rolls a little, and a tap on a button's edge
        // must not slip off it.
        app_.ReleaseAt(window, gesture_.StartX(), gesture_.StartY());
        break;
    case GestureRecogniser::Stroke::Swipe:
        app_.ReleaseAt(window, kOffWindow, kOffWindow);
        break;
    case GestureRecogniser::Stroke::Drag:
        app_.ReleaseAt(window, x, y);
        break;
    }
}

void TouchInput::Cancel() {
    if (!gesture_.Active()) {
        return;
    }
    GestureRecogniser::Direction ignored;
    gesture_.End(gesture_.StartX(), gesture_.StartY(), app_.Now(), ignored);
    const WindowId window = window_;
    window_ = kNoWindow;
    app_.ReleaseAt(window, kOffWindow, kOffWindow);
}

void TouchInput::Steer(GestureRecogniser::Direction direction) {
    switch (direction) {
    case GestureRecogniser::Direction::None:
        return;
    case GestureRecogniser::Direction::Left:
        app_.SendKey(vk::Left);
        return;
    case GestureRecogniser::Direction::Up:
        app_.SendKey(vk::Up);
        return;
    case GestureRecogniser::Direction::Right:
        app_.SendKey(vk::Right);
        return;
    case GestureRecogniser::Direction::Down:
        app_.SendKey(vk::Down);
        return;
    }
}

} // namespace platform
