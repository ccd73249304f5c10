/*
 * Collects each window's changed areas in frame pixels and turns them into window rectangles only
 * when they are sent. Queue raises anyWaiting_; SendWaiting lowers it and stamps the time from
 * which Due measures the next period. Send then picks Xlib puts or SDL's own update, and
 * putsQueued_ remembers puts that still need a flush. UseSurface must have named the window's
 * current surface before a send, or Send discards the areas.
 */
#include "platform/backends/sdl/SdlPresentQueue.h"

#include "platform/Scaling.h"

#include <utility>

namespace platform {

namespace {

// Up to this many window pixels a send on X11 goes as plain puts.
constexpr int64_t kPlainPutPixels = 32 * 1024;

} // namespace

SdlPresentQueue::~SdlPresentQueue() {
    // Freeing goes through the SDL windows, so they must outlive the queue.
    windows_.ForEach([](Window& window) { sdlx11::FreePutTarget(window.Sdl, window.Put); });
}

void SdlPresentQueue::Open(WindowId id, SDL_Window* window, int scale) {
    Window slot;
    slot.Sdl = window;
    slot.Scale = scale;
    windows_.Put(id, std::move(slot));
}

void SdlPresentQueue::Close(WindowId id) {
    if (Window* window = Find(id)) {
        sdlx11::FreePutTarget(window->Sdl, window->Put);
        windows_.Remove(id);
    }
}

bool SdlPresentQueue::NewSurface(WindowId id, SDL_Surface* target) {
    Window* window = Find(id);
    if (window == nullptr) {
        return true;
    }
    // Target starts null, so a window's first picture counts as a new surface.
    return window->Target != target;
}

void SdlPresentQueue::UseSurface(WindowId id, SDL_Surface* target) {
    if (Window* window = Find(id)) {
        window->Target = target;
    }
}

void SdlPresentQueue::Restart(WindowId id, int width, int height) {
    if (Window* window = Find(id)) {
        window->Waiting.Reset(width, height);
    }
}

void SdlPresentQueue::Queue(WindowId id, const Rect& area) {
    Window* window = Find(id);
    if (window == nullptr) {
        return;
    }
    window->Waiting.Add(area);
    LearnPeriod(window->Sdl);
    anyWaiting_ = anyWaiting_ || !window->Waiting.Empty();
}

void SdlPresentQueue::SendNow(WindowId id, std::span<const SDL_Rect> more) {
    if (Window* window = Find(id)) {
        Send(*window, more);
    }
}

void SdlPresentQueue::Drop(WindowId id) {
    if (Window* window = Find(id)) {
        // anyWaiting_ may stay true; SendWaiting then finds this region empty and skips the
        // window.
        window->Waiting.Clear();
    }
}

// Read off the first window that waits to be sent.
void SdlPresentQueue::LearnPeriod(SDL_Window* window) {
    if (periodUs_ == 0) {
        SDL_DisplayMode mode{};
        const int hertz = SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
        // A failed query or a rate outside 30 to 240 Hz counts as 60: 144 Hz gives 6944 us, an
        // unknown rate 16666 us.
        periodUs_ = 1000000 / (hertz >= 30 && hertz <= 240 ? hertz : 60);
    }
}

void SdlPresentQueue::SendWaiting(int64_t nowUs) {
    if (!anyWaiting_) {
        return;
    }
    anyWaiting_ = false;
    sentUs_ = nowUs;
    windows_.ForEach([this](Window& window) {
        if (!window.Waiting.Empty()) {
            Send(window, {});
        }
    });
}

void SdlPresentQueue::SendAll(int64_t nowUs) {
    SendWaiting(nowUs);
    FlushPuts();
}

void SdlPresentQueue::FlushPuts() {
    if (!putsQueued_) {
        return;
    }
    putsQueued_ = false;
    // Every window of ours shares SDL's one X connection.
    if (const Window* any = windows_.Find(windows_.IdWhere([](const Window&) { return true; }))) {
        sdlx11::Flush(any->Sdl);
    }
}

void SdlPresentQueue::Send(Window& window, std::span<const SDL_Rect> more) {
    SDL_Surface* target = SDL_GetWindowSurface(window.Sdl);
    // SDL replaces the surface when the window is resized. Areas written to the old one mean
    // nothing in the new one, so they go, along with `more`.
    if (target == nullptr || target != window.Target) {
        window.Waiting.Clear();
        return;
    }
    window.Waiting.Rects(areas_);
    window.Waiting.Clear();
    rects_.assign(more.begin(), more.end());
    for (const Rect& area : areas_) {
        const Rect shown = ToWindow(area, window.Scale);
        rects_.push_back({shown.Left, shown.Top, shown.Width, shown.Height});
    }
    int64_t pixels = 0;
    for (const SDL_Rect& rect : rects_) {
        // Overlapping rectangles count twice. One of 200 x 160 makes 32000 pixels, within the
        // limit of 32768; one of 640 x 480 makes 307200 and goes through SDL.
        pixels += static_cast<int64_t>(rect.w) * rect.h;
    }
    const int count = static_cast<int>(rects_.size());
    if (count == 0) {
        return;
    }
    // SDL's X11 driver puts through shared memory and then waits for the server: dear for a
    // few cells, cheaper than copying a large area through the socket.
    if (pixels <= kPlainPutPixels &&
        sdlx11::PutRects(window.Sdl, target, rects_.data(), count, window.Put)) {
        putsQueued_ = true;
    } else {
        SDL_UpdateWindowSurfaceRects(window.Sdl, rects_.data(), count);
    }
}

} // namespace platform
