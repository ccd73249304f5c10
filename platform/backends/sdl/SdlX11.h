#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

// What window managers need from our windows that SDL 2.26's X11 driver leaves out, and a
// cheaper wait and partial present than its own, done through Xlib. Only for SDL's X11 driver:
// every function checks, so other drivers never reach Xlib.
namespace platform::sdlx11 {

// Whether SDL's video runs on its X11 driver.
bool Running();

// Keeps the X errors of the requests that race with the window manager (focus, stacking,
// properties of a window it is reparenting or unmapping) from Xlib's default handler, which
// ends the process. Every other error goes on to the handler installed before.
void InstallErrorHandler();
// Whether an X error is such a race: one of those requests, failing because the window is
// gone (BadWindow, or BadDrawable for its geometry) or not viewable yet (BadMatch). Any other
// error of theirs (a bad atom or value, no memory) is a real fault.
bool IsRaceWithTheWindowManager(int requestCode, int errorCode);

// Sets the window type and states that a window manager reads when the window is mapped; it
// drops the states of a window it unmaps, so this comes before every showing.
void PrepareMap(SDL_Window* window, bool dialog, bool skipTaskbar);

enum class Wait { NotX11, TimedOut, Input };

// Sleeps until the window's X connection has input or `timeoutUs` has passed, sending what
// Xlib holds first; returns at once when Xlib has events queued already. SDL's own wait counts
// whole milliseconds and pumps twice around it. A signal counts as input, so that SDL's next
// pump turns it into its quit event. Files in `also` that can be read count as input too.
Wait WaitForInput(SDL_Window* window, int64_t timeoutUs, std::span<const int> also = {});

// What PutRects keeps of a window between presents: its graphics context and depth, made once
// for the X window they name.
struct PutTarget {
    unsigned long Window = 0;
    void* Gc = nullptr;
    int Depth = 0;
};

// Queues areas of the window's surface for the X window with plain XPutImage: the pixels
// travel in the requests, so unlike SDL's shared-memory put nothing waits for the server. They
// are sent by the next WaitForInput or Flush. Only for 32-bit RGB888 surfaces; returns false,
// having queued nothing, for any other, or off X11.
bool PutRects(SDL_Window* window, SDL_Surface* surface, const SDL_Rect* rects, int count,
              PutTarget& target);

// Frees what PutRects made for the window.
void FreePutTarget(SDL_Window* window, PutTarget& target);

// Sends what Xlib holds for the window's connection.
void Flush(SDL_Window* window);

// The X window that has the input focus on the window's connection; 0 for none, the root or
// off X11.
unsigned long FocusedXWindow(SDL_Window* window);
// The window's own X window, 0 off X11.
unsigned long XWindowOf(SDL_Window* window);

// Gives the window the input focus if it is viewable (a window manager may map its frame some
// time after the window); returns false when it is not yet.
bool FocusIfViewable(SDL_Window* window);

} // namespace platform::sdlx11
