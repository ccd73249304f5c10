#pragma once

#include "platform/Backend.h"
#include "platform/WindowTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A window system without a display, for tests: a virtual clock that moves only when the loop
// waits, input queued at virtual times, and every window's presented pixels readable.
class HeadlessBackend final : public Backend {
public:
    struct Window {
        WindowOptions Options;
        bool Visible = false;
        WindowId ModalFor = kNoWindow; // at its latest showing
        int Showings = 0;
        // What the window shows, in window pixels: the frame at the window's scale, built
        // only from the areas each present named.
        Bitmap Screen;
        int Presents = 0;
        std::vector<Rect> LastAreas; // what the latest present named
        // Where the window lies in WorkArea's plane; its size is the frame's at its scale.
        int Left = 0;
        int Top = 0;
        bool MovedByPlayer = false; // since its latest showing
    };

    int64_t NowMs() override { return now_; }
    bool WaitEvent(Event& event, int64_t deadlineMs) override;
    WindowId CreateWindow(const WindowOptions& options) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void ActivateWindow(WindowId window) override;
    void SetModalFor(WindowId window, WindowId owner) override { At(window).ModalFor = owner; }
    Rect WorkArea() override { return Work; }
    Rect WindowRect(WindowId window) override;
    void MoveWindow(WindowId window, int left, int top) override;
    void SetDragTest(DragTest test) override { dragTest_ = std::move(test); }
    void Present(WindowId window, const Bitmap& frame, std::span<const Rect> areas) override;
    int DesktopScale(int, int) override { return DesktopFactor; }
    void SetTextInput(bool enabled) override { textInput_ = enabled; }
    void SetTextInputArea(WindowId window, const Rect& area) override {
        TextInputArea = {window, area};
    }
    void Announce(const std::string& text) override { Announcements.push_back(text); }
    std::string ClipboardText() override { return Clipboard; }
    bool ShowErrorBox(const std::string& title, const std::string& message) override;

    // What DesktopScale answers.
    int DesktopFactor = 1;
    // What WorkArea answers: empty, as a backend that places its windows itself.
    Rect Work;
    // The player drags a window to (left, top): it stays there until it is shown again.
    void Drag(WindowId window, int left, int top);

    // Scripting, at absolute virtual times; equal times keep the order they were queued in.
    // Mouse positions are window pixels, as a window system reports them.
    void Post(int64_t at, Event event);
    void Key(int64_t at, WindowId window, int key, ShiftState shift = {});
    void Type(int64_t at, WindowId window, const std::string& utf8);
    void Press(int64_t at, WindowId window, MouseButton button, int x, int y);
    void Release(int64_t at, WindowId window, MouseButton button, int x, int y);
    void Move(int64_t at, WindowId window, int x, int y);
    // One finger: TouchDown, TouchMove, TouchUp or TouchCancel at a window pixel.
    void Touch(int64_t at, EventType type, WindowId window, int x, int y);
    void Call(int64_t at, std::function<void()> action);
    void RequestClose(int64_t at, WindowId window);
    // The window system gives a window the focus (a click on it, say), whatever the program
    // thinks of it.
    void FocusIn(int64_t at, WindowId window);
    void Quit(int64_t at);
    // A pad's button, stick or unplugging; pads are numbered by the test.
    void PadDown(int64_t at, int pad, PadButton button);
    void PadUp(int64_t at, int pad, PadButton button);
    void PadMotion(int64_t at, int pad, PadAxis axis, int value);
    void PadRemoved(int64_t at, int pad);
    bool Pending() const { return !queue_.empty(); }
    // Time passing while the program is busy (a slow handler, a late start).
    void Advance(int64_t milliseconds) { now_ += milliseconds; }

    // Inspection.
    const Window& GetWindow(WindowId window) const { return At(window); }
    bool IsVisible(WindowId window) const { return At(window).Visible; }
    const Bitmap& Screen(WindowId window) const { return At(window).Screen; }
    int PresentCount(WindowId window) const { return At(window).Presents; }
    WindowId FocusedWindow() const { return focused_; }
    bool TextInputEnabled() const { return textInput_; }
    int VisibleWindowCount() const;
    // What a press at this client point would do on a real window system: move the window.
    bool IsDragPoint(WindowId window, int x, int y) const {
        return dragTest_ && dragTest_(window, x, y);
    }

    std::string Clipboard;
    // What assistive tools were told, in order.
    std::vector<std::string> Announcements;
    // The text box's place, as last told.
    struct {
        WindowId Window = kNoWindow;
        Rect Area;
    } TextInputArea;
    // Typed text that arrived while text input was off, and so made no characters.
    int DroppedText = 0;
    struct ErrorBox {
        std::string Title;
        std::string Message;
    };
    std::vector<ErrorBox> ErrorBoxes;
    // Whether an error box can be shown, as on a display with no way to show one.
    bool ErrorBoxesShown = true;

private:
    int64_t now_ = 0;
    WindowId focused_ = kNoWindow;
    bool textInput_ = false;
    std::multimap<int64_t, Event> queue_;
    // A window that is not there is a test's fault: it throws.
    Window& At(WindowId window);
    const Window& At(WindowId window) const;

    WindowTable<Window> windows_;
    DragTest dragTest_;
};

} // namespace platform
