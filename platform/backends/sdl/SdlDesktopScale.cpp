// The desktop's scale as SDL and the X server report it; kept apart from SdlBackend.cpp so
// that Xlib's macros meet no other code.

#include "platform/DesktopScale.h"
#include "platform/backends/sdl/SdlBackend.h"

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

// Real pixels per window pixel on a compositor that scales its outputs (Wayland), read off a
// window that asks for them and is never shown; 1 elsewhere.
double OutputScale() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "wayland") != 0) {
        return 1;
    }
    SDL_Window* probe = SDL_CreateWindow(
        "", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
    if (probe == nullptr) {
        return 1;
    }
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(probe, &width, &height);
    SDL_GetWindowSizeInPixels(probe, &pixelWidth, &pixelHeight);
    SDL_DestroyWindow(probe);
    return width > 0 && pixelWidth > width ? static_cast<double>(pixelWidth) / width : 1;
}

} // namespace

int SdlBackend::DesktopScale(int width, int height) {
    DesktopHints hints;
    if (const char* gdk = std::getenv("GDK_SCALE")) {
        hints.GdkScale = gdk;
    }
    hints.XResources = XResourceText();
    float diagonal = 0;
    float horizontal = 0;
    float vertical = 0;
    if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) == 0) {
        hints.DisplayDpi = DisplayDpi(diagonal, horizontal, vertical);
    }
    hints.OutputScale = OutputScale();
    SDL_Rect work{};
    if (SDL_GetDisplayUsableBounds(0, &work) == 0) {
        hints.WorkAreaWidth = work.w;
        hints.WorkAreaHeight = work.h;
    }
    return ScaleForDesktop(hints, width, height);
}

} // namespace platform
