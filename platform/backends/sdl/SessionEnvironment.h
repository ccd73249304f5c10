#pragma once

#include <string>

namespace platform {

// What the session's environment says about its display and its message bus, read before
// SDL starts, so that a start without them fails or goes on plainly.

// Whether a Wayland compositor's socket is there to connect to: WAYLAND_DISPLAY (a name in
// XDG_RUNTIME_DIR, default "wayland-0", or an absolute path).
bool WaylandSocketPresent(const char* waylandDisplay, const char* runtimeDir);

// Whether an X11 display is named (DISPLAY).
bool X11DisplayNamed(const char* display);

// The one line a player sees when no display could be opened, naming what was looked at.
std::string NoDisplayMessage(const char* display, const char* waylandDisplay,
                             const char* runtimeDir);

// Without a session bus, libdbus would autolaunch a daemon that outlives the game whenever SDL
// asks for one (input methods, the screensaver). Tells it to go without: sets
// DBUS_SESSION_BUS_ADDRESS to "disabled:" when neither it nor XDG_RUNTIME_DIR/bus is there.
void GoWithoutAutolaunchedBus();

} // namespace platform
