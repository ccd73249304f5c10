#pragma once

#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/TileRegion.h"
#include "platform/WindowTable.h"
#include "platform/backends/sdl/SdlX11.h"

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// How the SDL backend's window surfaces reach the screen once their pixels are written. On X11
// a tick's few cells go as plain puts, queued in Xlib, and a window's small changes are sent at
// most once a refresh period, the newest picture each time; a large area goes through SDL's
// shared-memory put, as does everything on other drivers. The backend's wait asks when the
// next picture is due and sends it before it sleeps.
class SdlPresentQueue {
public:
    explicit SdlPresentQueue(bool x11) : x11_(x11) {}
    ~SdlPresentQueue();
    SdlPresentQueue(const SdlPresentQueue&) = delete;
    SdlPresentQueue& operator=(const SdlPresentQueue&) = delete;

    void Open(WindowId id, SDL_Window* window, int scale);
    // Frees what the window made for its puts; what it had waiting is dropped.
    void Close(WindowId id);

    // Whether `target` is not the surface the window's last picture went to, which then needs
    // the whole frame.
    bool NewSurface(WindowId id, SDL_Surface* target);
    // The window's pictures go to `target` from now on.
    void UseSurface(WindowId id, SDL_Surface* target);
    // A whole frame of `width` x `height` frame pixels is being written: nothing older waits.
    void Restart(WindowId id, int width, int height);
    // Pixels of `area` (frame pixels) are in the surface: paced on X11, else sent at once by
    // SendNow.
    bool Paced() const { return x11_; }
    void Queue(WindowId id, const Rect& area);
    // Sends the window's waiting areas now, with `more` (window pixels).
    void SendNow(WindowId id, std::span<const SDL_Rect> more);
    // Drops the window's waiting areas, the whole surface being sent by the caller.
    void Drop(WindowId id);

    // Whether the next picture is due by `untilUs`.
    bool Due(int64_t untilUs) const { return anyWaiting_ && untilUs - sentUs_ >= periodUs_; }
    // Sends every window's waiting areas, queued in Xlib for the flush that follows.
    void SendWaiting(int64_t nowUs);
    // Sends everything: the waiting areas and the puts Xlib holds.
    void SendAll(int64_t nowUs);
    // The wait flushed Xlib's queue before it slept.
    void Flushed() { putsQueued_ = false; }

private:
    struct Window {
        SDL_Window* Sdl = nullptr;
        SDL_Surface* Target = nullptr;
        int Scale = 1;
        sdlx11::PutTarget Put;
        TileRegion Waiting; // frame pixels in the surface, not yet sent
    };
    Window* Find(WindowId id) { return windows_.Find(id); }
    void Send(Window& window, std::span<const SDL_Rect> more);
    void LearnPeriod(SDL_Window* window);
    void FlushPuts();

    bool x11_;
    WindowTable<Window> windows_; // the backend's ids
    int64_t periodUs_ = 0;
    int64_t sentUs_ = INT64_MIN / 2;
    bool anyWaiting_ = false;
    bool putsQueued_ = false;
    std::vector<Rect> areas_;
    std::vector<SDL_Rect> rects_;
};

} // namespace platform
