#pragma once

#include "platform/Bitmap.h"
#include "platform/Events.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform {

struct WindowOptions {
    std::string Title;
    int Width = 0; // logical pixels, as the frame
    int Height = 0;
    // The display scale (1 to kMaxScale): the window is Scale times the frame's size, each
    // frame pixel a Scale x Scale block. The backend reports mouse positions in window pixels;
    // the layer maps them to logical ones.
    int Scale = 1;
    bool TaskbarEntry = false;    // only the main window has one
    const Bitmap* Icon = nullptr; // taskbar icon, main window only
};

constexpr int64_t kForever = -1;

// What the message loop needs from a window system: windows that show a framebuffer, input as
// the layer's own events, a clock and a wait. Everything else (timers, routing, modality,
// capture, clicks, painting) lives above it, once.
class Backend {
public:
    virtual ~Backend() = default;

    // Monotonic milliseconds.
    virtual int64_t NowMs() = 0;
    // Takes the next input event, waiting for it until the clock reaches `deadlineMs`
    // (kForever: no limit). Returns false when the deadline came first.
    virtual bool WaitEvent(Event& event, int64_t deadlineMs) = 0;

    // Windows are created hidden, borderless, centred on the screen.
    virtual WindowId CreateWindow(const WindowOptions& options) = 0;
    virtual void DestroyWindow(WindowId window) = 0;
    // Before every showing the layer names the window this one is the modal dialog of
    // (kNoWindow: none). Shown as one, a window stays above its owner, has no taskbar entry,
    // and the owner takes no input until it is hidden.
    virtual void SetModalFor(WindowId window, WindowId owner) = 0;
    virtual void ShowWindow(WindowId window, bool visible) = 0;
    // Gives the window the keyboard focus and raises it.
    virtual void ActivateWindow(WindowId window) = 0;

    // For a window system that leaves the placing of modal windows to the program (a page,
    // which has no window manager): the work area and the windows' rectangles in logical
    // pixels of one plane, and a move there. The layer places each modal window over its
    // owner when it is shown and again at every WorkAreaChanged. A backend that places them
    // itself reports an empty work area.
    virtual Rect WorkArea() { return {}; }
    virtual Rect WindowRect(WindowId window) {
        (void)window;
        return {};
    }
    // A window the player has moved since it was shown stays where they put it, as a window
    // manager keeps a window its user placed.
    virtual void MoveWindow(WindowId window, int left, int top) {
        (void)window;
        (void)left;
        (void)top;
    }
    // Hands the window the pixels of `areas` (logical pixels), where the frame differs from
    // what the window shows; the layer hands over the whole frame at each showing, and a
    // window that has lost its pixels since takes the whole frame. The pixels may wait in the
    // backend to go with those of later presents, at most a refresh period of the display: a
    // wait never sleeps past that with pixels waiting, and Flush sends them at once.
    virtual void Present(WindowId window, const Bitmap& frame, std::span<const Rect> areas) = 0;
    // Sends every presented picture that waits, now.
    virtual void Flush() {}
    // The scale the desktop asks for (1 where it tells of none), no larger than lets a window
    // of `width` x `height` logical pixels fit the work area.
    virtual int DesktopScale(int width, int height) = 0;

    // Desktop integration a window system may offer; none by default.
    // Which points of a window's client area move the window when dragged. The backend asks
    // when a press begins (window pixels of the client area); asking changes nothing.
    using DragTest = std::function<bool(WindowId window, int x, int y)>;
    virtual void SetDragTest(DragTest test) { (void)test; }

    // Text input (IME, key repeat as characters) is wanted while an edit box has the focus.
    virtual void SetTextInput(bool enabled) = 0;
    // Where that box lies (logical client coordinates of `window`), told after text input is
    // turned on: where an input method's window goes, or a touch there brings up the
    // on-screen keyboard.
    virtual void SetTextInputArea(WindowId window, const Rect& area) {
        (void)window;
        (void)area;
    }
    // Says `text` to assistive tools, a screen reader say, after what they are saying now.
    virtual void Announce(const std::string& text) { (void)text; }
    virtual std::string ClipboardText() = 0;

    // Shows an error in a box the player dismisses; false where none could be shown, and the
    // layer writes the error to the error stream instead.
    virtual bool ShowErrorBox(const std::string& title, const std::string& message) = 0;
};

} // namespace platform
