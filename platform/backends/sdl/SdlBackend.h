#pragma once

#include "platform/Backend.h"

#include <memory>
#include <string>

namespace platform {

// Real windows, keyboard, mouse and clock through SDL2. SDL's types stay in SdlBackend.cpp.
class SdlBackend final : public Backend {
public:
    // Throws platform::Error when SDL video cannot start, or ("no display") when SDL fell back
    // to an invisible driver that nobody asked for. A non-empty appId becomes the windows' X11
    // class and Wayland app ID, so that a desktop groups them with the launcher of that name.
    explicit SdlBackend(const std::string& appId = std::string());
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    int64_t NowMs() override;
    bool WaitEvent(Event& event, int64_t deadlineMs) override;

    WindowId CreateWindow(const WindowOptions& options) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void ActivateWindow(WindowId window) override;
    void SetModalFor(WindowId window, WindowId owner) override;
    void SetDragTest(DragTest test) override;
    // On X11 a tick's few cells go into the window's surface and wait there: the loop's wait
    // sends the newest picture once a refresh period, in the flush it makes before it sleeps.
    void Present(WindowId window, const Bitmap& frame, std::span<const Rect> areas) override;
    void Flush() override;
    int DesktopScale(int width, int height) override;

    void SetTextInput(bool enabled) override;
    std::string ClipboardText() override;

    bool ShowErrorBox(const std::string& title, const std::string& message) override;

    struct SdlVideo;

private:
    std::unique_ptr<SdlVideo> video_;
};

} // namespace platform
