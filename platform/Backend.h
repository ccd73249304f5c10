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
    // The display scale: the window is Scale times the frame's size, each frame pixel a
    // Scale x Scale block; mouse coordinates come back in logical pixels.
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
    virtual void ShowWindow(WindowId window, bool visible) = 0;
    // Gives the window the keyboard focus and raises it; `modalFor` (or kNoWindow) is the
    // window it stays above.
    virtual void ActivateWindow(WindowId window, WindowId modalFor) = 0;
    // Puts the window's pixels on the screen. `areas` (logical pixels) are where the frame
    // differs from what the window shows; a window that has lost its pixels, or never had
    // them, takes the whole frame.
    virtual void Present(WindowId window, const Bitmap& frame, std::span<const Rect> areas) = 0;
    // The scale the desktop asks for (1 where it tells of none), no larger than lets a window
    // of `width` x `height` logical pixels fit the work area.
    virtual int DesktopScale(int width, int height) = 0;

    // Desktop integration a window system may offer; none by default.
    // From its next showing on, the window is the modal dialog of `owner` (kNoWindow: none):
    // kept above it, with no taskbar entry, centred over it within the screen's work area.
    virtual void SetModalFor(WindowId window, WindowId owner) {
        (void)window;
        (void)owner;
    }
    // Which points of a window's client area move the window when dragged. The backend asks
    // when a press begins (logical client coordinates); asking changes nothing.
    using DragTest = std::function<bool(WindowId window, int x, int y)>;
    virtual void SetDragTest(DragTest test) { (void)test; }

    // Text input (IME, key repeat as characters) is wanted while an edit box has the focus.
    virtual void SetTextInput(bool enabled) = 0;
    virtual std::string ClipboardText() = 0;

    virtual void ShowErrorBox(const std::string& title, const std::string& message) = 0;
};

} // namespace platform
