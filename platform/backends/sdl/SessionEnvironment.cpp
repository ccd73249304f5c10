/*
 * Judges the display and bus settings by their text and by whether a socket exists at the path,
 * without connecting to it. An empty value counts as unset throughout. GoWithoutAutolaunchedBus
 * alone reads and changes the process environment, so it must run before anything asks libdbus for
 * the session bus.
 */
#include "platform/backends/sdl/SessionEnvironment.h"

#include <cstdlib>
#include <sys/stat.h>

namespace platform {

namespace {

bool Set(const char* value) {
    return value != nullptr && *value != '\0';
}

bool IsSocket(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::string Described(const char* name, const char* value) {
    return Set(value) ? std::string(name) + "=" + value : std::string(name) + " unset";
}

} // namespace

bool WaylandSocketPresent(const char* waylandDisplay, const char* runtimeDir) {
    const std::string name = Set(waylandDisplay) ? waylandDisplay : "wayland-0";
    if (name[0] == '/') {
        return IsSocket(name);
    }
    // A relative runtime directory is refused. With "/run/user/1000" and no display name, the path
    // is "/run/user/1000/wayland-0".
    return Set(runtimeDir) && runtimeDir[0] == '/' &&
           IsSocket(std::string(runtimeDir) + "/" + name);
}

bool X11DisplayNamed(const char* display) {
    return Set(display);
}

std::string NoDisplayMessage(const char* display, const char* waylandDisplay,
                             const char* runtimeDir) {
    return "no X11 or Wayland display could be opened (" + Described("DISPLAY", display) + ", " +
           Described("WAYLAND_DISPLAY", waylandDisplay) + ", " +
           Described("XDG_RUNTIME_DIR", runtimeDir) + ")";
}

void GoWithoutAutolaunchedBus() {
    // An address already given is kept, whether or not it works; an empty one may be overwritten
    // below.
    if (Set(std::getenv("DBUS_SESSION_BUS_ADDRESS"))) {
        return;
    }
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (Set(runtimeDir) && IsSocket(std::string(runtimeDir) + "/bus")) {
        return; // libdbus finds the user's bus there itself
    }
    // Not a transport libdbus knows, so asking for the bus fails at once, launching nothing.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace platform
