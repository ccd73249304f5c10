#pragma once

#include <SDL.h>

// What window managers need from our windows that SDL 2.26's X11 driver leaves out, done
// through Xlib. Only for SDL's X11 driver: every function checks, so other drivers never reach
// Xlib.
namespace platform::sdlx11 {

// Whether SDL's video runs on its X11 driver.
bool Running();

// Keeps the X errors of the requests that race with the window manager (focus, stacking,
// properties of a window it is reparenting or unmapping) from Xlib's default handler, which
// ends the process. Every other error goes on to the handler installed before.
void InstallErrorHandler();

// Sets the window type and states that a window manager reads when the window is mapped; it
// drops the states of a window it unmaps, so this comes before every showing.
void PrepareMap(SDL_Window* window, bool dialog, bool skipTaskbar);

// Gives the window the input focus if it is viewable (a window manager may map its frame some
// time after the window); returns false when it is not yet.
bool FocusIfViewable(SDL_Window* window);

} // namespace platform::sdlx11
