#pragma once

#include "platform/Backend.h"

#include <memory>
#include <span>
#include <string>

namespace platform {

// Real windows, keyboard, mouse and clock on the plain Win32 API and GDI. Windows types stay
// in Win32Backend.cpp.
class Win32Backend final : public Backend {
public:
    // Throws platform::Error when the window class cannot be registered. The desktop entry's
    // name (`appId`) has no part on Windows, where the executable's icon resource stands for it.
    explicit Win32Backend(const std::string& appId = std::string());
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    int64_t NowMs() override;
    bool WaitEvent(Event& event, int64_t deadlineMs) override;

    WindowId CreateWindow(const WindowOptions& options) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void ActivateWindow(WindowId window) override;
    void Present(WindowId window, const Bitmap& frame, std::span<const Rect> areas) override;
    int DesktopScale(int width, int height) override;
    void SetModalFor(WindowId window, WindowId owner) override;
    void SetDragTest(DragTest test) override;

    void SetTextInput(bool enabled) override;
    std::string ClipboardText() override;

    bool ShowErrorBox(const std::string& title, const std::string& message) override;

private:
    struct Win32Windows;
    std::unique_ptr<Win32Windows> windows_;
};

} // namespace platform
