#include "platform/backends/sdl/SdlPresentQueue.h"

#include "platform/Scaling.h"

namespace platform {

namespace {

// Up to this many window pixels a send on X11 goes as plain puts.
constexpr int64_t kPlainPutPixels = 32 * 1024;

} // namespace

SdlPresentQueue::~SdlPresentQueue() {
    for (Window& window : windows_) {
        if (window.Sdl != nullptr) {
            sdlx11::FreePutTarget(window.Sdl, window.Put);
        }
    }
}

void SdlPresentQueue::Open(WindowId id, SDL_Window* window, int scale) {
    if (id < 1) {
        return;
    }
    if (static_cast<std::size_t>(id) > windows_.size()) {
        windows_.resize(static_cast<std::size_t>(id));
    }
    Window& slot = windows_[static_cast<std::size_t>(id) - 1];
    slot = Window{};
    slot.Sdl = window;
    slot.Scale = scale;
}

void SdlPresentQueue::Close(WindowId id) {
    if (Window* window = Find(id)) {
        sdlx11::FreePutTarget(window->Sdl, window->Put);
        *window = Window{};
    }
}

SdlPresentQueue::Window* SdlPresentQueue::Find(WindowId id) {
    if (id < 1 || static_cast<std::size_t>(id) > windows_.size() ||
        windows_[static_cast<std::size_t>(id) - 1].Sdl == nullptr) {
        return nullptr;
    }
    return &windows_[static_cast<std::size_t>(id) - 1];
}

bool SdlPresentQueue::NewSurface(WindowId id, SDL_Surface* target) {
    Window* window = Find(id);
    if (window == nullptr) {
        return true;
    }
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
        window->Waiting.Clear();
    }
}

// Read off the first window that waits to be sent.
void SdlPresentQueue::LearnPeriod(SDL_Window* window) {
    if (periodUs_ == 0) {
        SDL_DisplayMode mode{};
        const int hertz = SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
        periodUs_ = 1000000 / (hertz >= 30 && hertz <= 240 ? hertz : 60);
    }
}

void SdlPresentQueue::SendWaiting(int64_t nowUs) {
    if (!anyWaiting_) {
        return;
    }
    anyWaiting_ = false;
    sentUs_ = nowUs;
    for (Window& window : windows_) {
        if (window.Sdl != nullptr && !window.Waiting.Empty()) {
            Send(window, {});
        }
    }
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
    for (const Window& window : windows_) {
        if (window.Sdl != nullptr) {
            sdlx11::Flush(window.Sdl);
            return;
        }
    }
}

void SdlPresentQueue::Send(Window& window, std::span<const SDL_Rect> more) {
    SDL_Surface* target = SDL_GetWindowSurface(window.Sdl);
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
