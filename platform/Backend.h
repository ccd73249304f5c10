#pragma once

#include "platform/Bitmap.h"
#include "platform/Events.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <string>

namespace platform {

struct WindowOptions {
    std::string Title;
    int Width = 0;
    int Height = 0;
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
    // Puts the window's pixels on the screen; only `area` of the frame changed since the last
    // present.
    virtual void Present(WindowId window, const Bitmap& frame, const Rect& area) = 0;

    // Text input (IME, key repeat as characters) is wanted while an edit box has the focus.
    virtual void SetTextInput(bool enabled) = 0;
    virtual std::string ClipboardText() = 0;

    virtual void ShowErrorBox(const std::string& title, const std::string& message) = 0;
};

} // namespace platform
