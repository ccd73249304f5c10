/*
 * Replays scripted input on a virtual clock and records what the program does to its windows. The
 * scripting calls build events and queue them by time; WaitEvent takes them out in that order,
 * moves the clock forward and updates the focus as it delivers them. Window calls change
 * per-window records, which tests read back. Most of them reach a record through At, which throws
 * for an id that is not in the table.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/Error.h"
#include "platform/Scaling.h"

#include <algorithm>
#include <string>
#include <utility>

namespace platform {

bool HeadlessBackend::WaitEvent(Event& event, int64_t deadlineMs) {
    while (!queue_.empty()) {
        auto first = queue_.begin();
        // Input due exactly at the deadline still counts. If the clock has already passed the
        // deadline, input due by now comes first: at 50 with a deadline of 40, an event at 45 is
        // delivered and the clock stays at 50.
        if (deadlineMs != kForever && first->first > std::max(now_, deadlineMs)) {
            break;
        }
        now_ = std::max(now_, first->first);
        event = std::move(first->second);
        queue_.erase(first);
        // As on a real display, typing makes characters only while text input is on.
        if (event.Type == EventType::TextInput && !textInput_) {
            ++DroppedText;
            continue;
        }
        // The focus changes when the event is delivered, not when it is queued.
        if (event.Type == EventType::FocusIn) {
            focused_ = event.Window;
        }
        return true;
    }
    if (deadlineMs == kForever) {
        // Nothing could ever wake this loop: on a real display it would sleep for good.
        throw Error("headless loop waits forever: no input queued and no timer running");
    }
    // A timeout jumps straight to the deadline, so no real time is spent waiting; a deadline
    // already past leaves the clock alone.
    now_ = std::max(now_, deadlineMs);
    return false;
}

WindowId HeadlessBackend::CreateWindow(const WindowOptions& options) {
    Window window;
    window.Options = options;
    return windows_.Add(std::move(window));
}

void HeadlessBackend::DestroyWindow(WindowId window) {
    windows_.Remove(window);
    // Otherwise FocusedWindow would go on naming a window that is gone.
    if (focused_ == window) {
        focused_ = kNoWindow;
    }
}

void HeadlessBackend::ShowWindow(WindowId window, bool visible) {
    Window& w = At(window);
    // Only a change from hidden to visible counts as a showing. Showing a visible window again
    // keeps the place the player dragged it to.
    if (visible && !w.Visible) {
        ++w.Showings;
        w.MovedByPlayer = false;
    }
    w.Visible = visible;
    if (!visible && focused_ == window) {
        focused_ = kNoWindow;
    }
}

Rect HeadlessBackend::WindowRect(WindowId window) {
    const Window& w = At(window);
    // Options hold the size in frame pixels: 320 by 200 at scale 2 covers 640 by 400.
    return {w.Left, w.Top, w.Options.Width * w.Options.Scale, w.Options.Height * w.Options.Scale};
}

void HeadlessBackend::MoveWindow(WindowId window, int left, int top) {
    Window& w = At(window);
    // After a Drag the program's own moves are ignored until the window is hidden and shown again.
    if (!w.MovedByPlayer) {
        w.Left = left;
        w.Top = top;
    }
}

void HeadlessBackend::Drag(WindowId window, int left, int top) {
    Window& w = At(window);
    w.Left = left;
    w.Top = top;
    w.MovedByPlayer = true;
}

void HeadlessBackend::ActivateWindow(WindowId window) {
    // Takes effect at once and queues no FocusIn event.
    focused_ = window;
}

void HeadlessBackend::Present(WindowId window, const Bitmap& frame, std::span<const Rect> areas) {
    Window& w = At(window);
    const int scale = w.Options.Scale;
    const Rect whole{0, 0, frame.Width(), frame.Height()};
    // Bytes in a row of Screen, not of the frame: a frame 100 pixels wide at scale 3 needs rows of
    // 300 pixels.
    const auto pitch = static_cast<std::size_t>(frame.Width()) * scale * sizeof(Pixel);
    // A new window shows nothing until the layer hands it the pixels: only the areas named
    // reach the screen, so a test sees whatever a present left out.
    if (w.Screen.Width() != frame.Width() * scale || w.Screen.Height() != frame.Height() * scale) {
        // A new size starts a new bitmap, so pixels from earlier presents are not carried over.
        w.Screen = Bitmap(frame.Width() * scale, frame.Height() * scale);
    }
    for (const Rect& area : areas) {
        // An area may overhang the frame; only the part inside is copied, and one wholly outside
        // is skipped.
        const Rect clipped = Intersect(area, whole);
        if (!clipped.Empty()) {
            CopyScaled(frame, clipped, scale, w.Screen.Row(0), pitch);
        }
    }
    // Kept as the caller passed them, before clipping.
    w.LastAreas.assign(areas.begin(), areas.end());
    ++w.Presents;
}

bool HeadlessBackend::ShowErrorBox(const std::string& title, const std::string& message) {
    if (!ErrorBoxesShown) {
        return false;
    }
    ErrorBoxes.push_back({title, message});
    return true;
}

HeadlessBackend::Window& HeadlessBackend::At(WindowId window) {
    // Reuses the const lookup and its throw. Dropping the const is sound because this overload
    // runs only on a non-const backend.
    return const_cast<Window&>(static_cast<const HeadlessBackend*>(this)->At(window));
}

const HeadlessBackend::Window& HeadlessBackend::At(WindowId window) const {
    const Window* found = windows_.Find(window);
    if (found == nullptr) {
        throw Error("no headless window " + std::to_string(window));
    }
    return *found;
}

void HeadlessBackend::Post(int64_t at, Event event) {
    // A multimap inserts after entries with an equal key, which keeps the queueing order. An event
    // timed before the current clock is delivered by a later wait without turning the clock back.
    queue_.emplace(at, std::move(event));
}

namespace {

Event Make(EventType type, WindowId window) {
    Event e;
    e.Type = type;
    e.Window = window;
    return e;
}

Event MouseEvent(EventType type, WindowId window, MouseButton button, int x, int y) {
    Event e = Make(type, window);
    e.Button = button;
    e.X = x;
    e.Y = y;
    return e;
}

} // namespace

void HeadlessBackend::Key(int64_t at, WindowId window, int key, ShiftState shift) {
    Event e = Make(EventType::KeyDown, window);
    e.Key = key;
    e.Shift = shift;
    Post(at, std::move(e));
}

void HeadlessBackend::Type(int64_t at, WindowId window, const std::string& utf8) {
    Event e = Make(EventType::TextInput, window);
    e.Text = utf8;
    Post(at, std::move(e));
}

void HeadlessBackend::Press(int64_t at, WindowId window, MouseButton button, int x, int y) {
    Post(at, MouseEvent(EventType::MouseDown, window, button, x, y));
}

void HeadlessBackend::Release(int64_t at, WindowId window, MouseButton button, int x, int y) {
    Post(at, MouseEvent(EventType::MouseUp, window, button, x, y));
}

void HeadlessBackend::Move(int64_t at, WindowId window, int x, int y) {
    // MouseEvent takes a button, so Left only fills the field here.
    Post(at, MouseEvent(EventType::MouseMove, window, MouseButton::Left, x, y));
}

void HeadlessBackend::Touch(int64_t at, EventType type, WindowId window, int x, int y) {
    Post(at, MouseEvent(type, window, MouseButton::Left, x, y));
}

void HeadlessBackend::Call(int64_t at, std::function<void()> action) {
    Event e = Make(EventType::Call, kNoWindow);
    // The action is carried in the event and not run here; whoever receives the event from
    // WaitEvent gets it.
    e.Action = std::move(action);
    Post(at, std::move(e));
}

void HeadlessBackend::RequestClose(int64_t at, WindowId window) {
    Post(at, Make(EventType::CloseRequest, window));
}

void HeadlessBackend::FocusIn(int64_t at, WindowId window) {
    Post(at, Make(EventType::FocusIn, window));
}

void HeadlessBackend::Quit(int64_t at) {
    Post(at, Make(EventType::Quit, kNoWindow));
}

namespace {

Event PadEvent(EventType type, int pad, PadButton button) {
    Event e = Make(type, kNoWindow);
    e.Pad = pad;
    e.PadKey = button;
    return e;
}

} // namespace

void HeadlessBackend::PadDown(int64_t at, int pad, PadButton button) {
    Post(at, PadEvent(EventType::PadDown, pad, button));
}

void HeadlessBackend::PadUp(int64_t at, int pad, PadButton button) {
    Post(at, PadEvent(EventType::PadUp, pad, button));
}

void HeadlessBackend::PadMotion(int64_t at, int pad, PadAxis axis, int value) {
    // A is only a filler for the button field; the axis and its value carry the motion.
    Event e = PadEvent(EventType::PadMotion, pad, PadButton::A);
    e.Axis = axis;
    e.AxisValue = value;
    Post(at, std::move(e));
}

void HeadlessBackend::PadRemoved(int64_t at, int pad) {
    Post(at, PadEvent(EventType::PadRemoved, pad, PadButton::A));
}

int HeadlessBackend::VisibleWindowCount() const {
    int count = 0;
    // ForEach passes over removed windows, so only live ones are counted.
    windows_.ForEach([&count](const Window& window) { count += window.Visible ? 1 : 0; });
    return count;
}

} // namespace platform
