// The desktop's scale as SDL and the X server report it; kept apart from SdlBackend.cpp so
// that Xlib's macros meet no other code.

#include "platform/DesktopScale.h"
#include "platform/SdlBackend.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The RESOURCE_MANAGER text of the X server SDL talks to, where desktops put Xft.dpi.
std::string XResourceText() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return {};
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    const char* text = XResourceManagerString(display);
    std::string result = text != nullptr ? text : "";
    XCloseDisplay(display);
    return result;
}

} // namespace

int SdlBackend::DesktopScale(int width, int height) {
    DesktopHints hints;
    if (const char* gdk = std::getenv("GDK_SCALE")) {
        hints.GdkScale = gdk;
    }
    hints.XResources = XResourceText();
    float diagonal = 0;
    if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) == 0) {
        hints.DisplayDpi = diagonal;
    }
    SDL_Rect work{};
    if (SDL_GetDisplayUsableBounds(0, &work) == 0) {
        hints.WorkAreaWidth = work.w;
        hints.WorkAreaHeight = work.h;
    }
    return ScaleForDesktop(hints, width, height);
}

} // namespace platform
