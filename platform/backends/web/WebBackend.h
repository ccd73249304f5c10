#pragma once

#include "platform/Backend.h"
#include "platform/WindowTable.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Windows as canvases of a web page, input from the page's events and the browser's clock,
// for the WebAssembly build. The loop's waits suspend the program (Asyncify) and give the
// browser its turn, so nested modal loops run as they do on the desktop.
class WebBackend final : public Backend {
public:
    // The desktop entry's name (`appId`) has no part on a page, whose title names the game.
    explicit WebBackend(const std::string& appId = std::string());
    // The program has ended: the page drops the windows and says so.
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    int64_t NowMs() override;
    bool WaitEvent(Event& event, int64_t deadlineMs) override;

    WindowId CreateWindow(const WindowOptions& options) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void SetModalFor(WindowId window, WindowId owner) override;
    void ActivateWindow(WindowId window) override;
    // The visual viewport and the canvases' places in the game's pixels at the page's scale.
    Rect WorkArea() override;
    Rect WindowRect(WindowId window) override;
    void MoveWindow(WindowId window, int left, int top) override;
    void Present(WindowId window, const Bitmap& frame, std::span<const Rect> areas) override;
    int DesktopScale(int width, int height) override;
    void SetDragTest(DragTest test) override;

    void SetTextInput(bool enabled) override;
    void SetTextInputArea(WindowId window, const Rect& area) override;
    void Announce(const std::string& text) override;
    std::string ClipboardText() override;

    bool ShowErrorBox(const std::string& title, const std::string& message) override;

private:
    bool TakeEvent(Event& event);

    struct Window {};
    WindowTable<Window> windows_; // by the page's ids
    DragTest dragTest_;
    // A changed area as the canvas wants it, RGBA bytes row after row.
    std::vector<uint8_t> staging_;
};

} // namespace platform
