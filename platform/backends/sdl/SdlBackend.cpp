#include "platform/backends/sdl/SdlBackend.h"

#include "platform/Error.h"
#include "platform/ModalPlacement.h"
#include "platform/Scaling.h"
#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlPads.h"
#include "platform/backends/sdl/SdlPresentQueue.h"
#include "platform/backends/sdl/SdlX11.h"
#include "platform/backends/sdl/SessionEnvironment.h"
#include "platform/backends/sdl/WaylandModal.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

namespace {

struct WindowSlot {
    SDL_Window* Window = nullptr;
    // Wraps the frame handed to Present, so its blit map to the window surface is built once.
    SDL_Surface* Source = nullptr;
    bool Presented = false;
    int Scale = 1;
    bool TaskbarEntry = false;
    // The window changed size since the last present: its surface is a new one, possibly at
    // the address of the old one.
    bool Resized = false;
    // The form's framebuffer, drawn again whole when the surface is replaced.
    const Bitmap* Frame = nullptr;
    // The window this one is the modal dialog of at its next showing.
    WindowId ModalFor = kNoWindow;
};

bool IsInvisibleDriver(const char* driver) {
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

} // namespace

// What the backend holds of SDL's video: the windows, the clock, the pump and the present path.
struct SdlBackend::SdlVideo {
    // The clock starts with the backend; microseconds, so that a wait ends on the millisecond
    // its deadline names rather than up to one later.
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int64_t NowUs() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    }

    WindowTable<WindowSlot> slots;
    DragTest dragTest;
    bool x11 = false;
    sdlwayland::ModalDialogs modalDialogs;
    SdlPads pads;
    // Activated before its window manager made it viewable: focused when it is.
    WindowId focusPending = kNoWindow;

    void RetryFocus() {
        if (WindowSlot* slot = Slot(focusPending);
            slot == nullptr || sdlx11::FocusIfViewable(slot->Window)) {
            focusPending = kNoWindow;
        }
    }

    bool MovesWindow(SDL_Window* window, int x, int y) {
        Event out;
        const WindowId id = MouseWindow(SDL_GetWindowID(window), x, y, out);
        return id != kNoWindow && dragTest && dragTest(id, out.X, out.Y);
    }

    // SDL's pump reads the X connection and does SDL's own timed work (delayed focus
    // changes, signals turned into a quit). The loop asks for events several times a tick; on
    // X11 the wait looks at the connection before it sleeps, so SDL is pumped when the wait
    // saw input, and otherwise only every 10 ms for its timed work.
    static constexpr int64_t kNotPumped = INT64_MIN / 2;
    static constexpr int64_t kPumpSpacingUs = 10000;
    int64_t pumpedUs = kNotPumped;
    // Sends the windows' surfaces to the screen; made once the driver is known.
    std::optional<SdlPresentQueue> presents;
    void SendAll() { presents->SendAll(NowUs()); }

    bool PumpDue() {
        if (x11 && NowUs() - pumpedUs < kPumpSpacingUs &&
            !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            return false;
        }
        pumpedUs = NowUs();
        return true;
    }

    // Any window of ours: on X11 they share SDL's one connection.
    SDL_Window* AnyWindow() const {
        const WindowSlot* any = slots.Find(slots.IdWhere([](const WindowSlot&) { return true; }));
        return any != nullptr ? any->Window : nullptr;
    }

    WindowSlot* Slot(WindowId id) { return slots.Find(id); }

    WindowId IdOf(Uint32 sdlId) const {
        return slots.IdWhere(
            [sdlId](const WindowSlot& slot) { return SDL_GetWindowID(slot.Window) == sdlId; });
    }

    // With no window manager, X keeps no copy of a covered window: put the last frame back.
    void Repaint(Uint32 sdlId) {
        if (WindowSlot* slot = Slot(IdOf(sdlId)); slot != nullptr && slot->Presented) {
            SDL_UpdateWindowSurface(slot->Window);
        }
    }

    bool Translate(const SDL_Event& in, Event& out);

    WindowId MouseWindow(Uint32 sdlId, int x, int y, Event& out) {
        out.X = x;
        out.Y = y;
        return IdOf(sdlId);
    }

    std::vector<SDL_Rect> rects; // Present's, kept to spare an allocation a frame
};

// The one place where SDL's events become the layer's. Returns false for events it drops.
bool SdlBackend::SdlVideo::Translate(const SDL_Event& in, Event& out) {
    out = Event{};
    switch (in.type) {
    case SDL_KEYDOWN:
        out.Type = EventType::KeyDown;
        out.Window = IdOf(in.key.windowID);
        out.Key = sdlinput::VirtualKey(in.key.keysym.sym, in.key.keysym.mod);
        out.Shift = sdlinput::ShiftFrom(in.key.keysym.mod);
        return out.Key != 0;
    case SDL_TEXTINPUT:
        out.Type = EventType::TextInput;
        out.Window = IdOf(in.text.windowID);
        out.Text = in.text.text;
        return !out.Text.empty();
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.Type = in.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
        out.Window = MouseWindow(in.button.windowID, in.button.x, in.button.y, out);
        out.Shift = sdlinput::ShiftFrom(static_cast<Uint16>(SDL_GetModState()));
        return out.Window != kNoWindow && sdlinput::ButtonFrom(in.button.button, out.Button);
    case SDL_MOUSEMOTION:
        out.Type = EventType::MouseMove;
        out.Window = MouseWindow(in.motion.windowID, in.motion.x, in.motion.y, out);
        out.Shift = sdlinput::ShiftFrom(static_cast<Uint16>(SDL_GetModState()));
        return out.Window != kNoWindow;
    case SDL_WINDOWEVENT:
        RetryFocus();
        pads.WindowEvent(in.window);
        if (in.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            out.Type = EventType::FocusIn;
            out.Window = IdOf(in.window.windowID);
            return out.Window != kNoWindow;
        }
        if (in.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            if (WindowSlot* slot = Slot(IdOf(in.window.windowID)); slot != nullptr) {
                slot->Resized = true;
            }
            return false;
        }
        if (in.window.event == SDL_WINDOWEVENT_CLOSE) {
            out.Type = EventType::CloseRequest;
            out.Window = IdOf(in.window.windowID);
            return out.Window != kNoWindow;
        }
        if (in.window.event == SDL_WINDOWEVENT_EXPOSED) {
            Repaint(in.window.windowID);
        }
        return false;
    case SDL_QUIT:
        out.Type = EventType::Quit;
        return true;
    default:
        return pads.Translate(in, out);
    }
}

SdlBackend::SdlBackend(const std::string& appId) : video_(std::make_unique<SdlVideo>()) {
    // SDL 2.26 reads the class and app ID from the environment; one the player set wins.
    if (!appId.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
    }
    // A press that gives a window the focus still counts as a press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The layer counts double clicks itself; keep SDL's notion of one to a few pixels too.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
    // Closing the last window is a close request like any other, not the session's end.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Our windows have no decorations, so a compositor that draws none (Weston, GNOME) needs
    // no libdecor either, which without its plugins prints two lines about them.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");

    GoWithoutAutolaunchedBus();

    const bool driverChosen =
        SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr && *SDL_GetHint(SDL_HINT_VIDEODRIVER) != '\0';
    const char* display = std::getenv("DISPLAY");
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const std::string noDisplay = NoDisplayMessage(display, waylandDisplay, runtimeDir);
    if (!driverChosen) {
        const bool wayland = WaylandSocketPresent(waylandDisplay, runtimeDir);
        if (!wayland && !X11DisplayNamed(display)) {
            throw Error(noDisplay);
        }
        // With no compositor to reach, SDL's Wayland driver would only complain on stderr.
        if (!wayland) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string reason = SDL_GetError();
        SDL_Quit();
        throw Error(driverChosen ? "cannot start the video driver: " + reason : noDisplay);
    }
    // Without a display, SDL may quietly pick a driver that draws nowhere.
    if (!driverChosen && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        throw Error(noDisplay);
    }
    video_->x11 = sdlx11::Running();
    video_->presents.emplace(video_->x11);
    if (video_->x11) {
        // A window surface without a renderer: otherwise the first surface request recreates
        // the X window, which takes a quarter of a second and drops its modal link. Other
        // drivers (Wayland) have no surface but the renderer's.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlx11::InstallErrorHandler();
    } else {
        // That renderer stretches the surface over a window of a scaled output: pixel blocks,
        // never a blur.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    }
    // SDL starts with text input on; it is wanted only while an edit box has the focus.
    SDL_StopTextInput();
    video_->pads.Start();
}

// The windows and SDL itself are left to the end of the process, when the X server reclaims
// them with the connection. SDL 2.26 wakes its own wait by sending an event to its newest
// window over a second connection; destroying windows first lets such an event reach a window
// that is gone, and Xlib answers the BadWindow error by ending the process with status 1.
SdlBackend::~SdlBackend() {
    video_->slots.ForEach([](WindowSlot& slot) {
        SDL_SetWindowHitTest(slot.Window, nullptr, nullptr);
        if (slot.Source != nullptr) {
            SDL_FreeSurface(slot.Source);
        }
    });
}

int64_t SdlBackend::NowMs() {
    return video_->NowUs() / 1000;
}

bool SdlBackend::WaitEvent(Event& event, int64_t deadlineMs) {
    for (;;) {
        // SDL reads the pads only when asked: the wait ends early when they are due.
        const int64_t untilMs = video_->pads.WaitUntilMs(deadlineMs, video_->NowUs());
        SDL_Event in;
        int got = 0;
        if (untilMs == kForever) {
            video_->SendAll();
            if ((got = SDL_WaitEventTimeout(&in, SdlPads::kLookForPadsMs)) == 0) {
                video_->pads.Read();
            }
        } else if (video_->PumpDue()) {
            video_->pads.ReadIfOpen();
            got = SDL_PollEvent(&in);
        }
        if (got == 0 && untilMs != kForever) {
            const int64_t remainingUs = untilMs * 1000 - video_->NowUs();
            if (remainingUs <= 0 && untilMs != deadlineMs) {
                video_->pads.Read();
                video_->pumpedUs = SdlVideo::kNotPumped;
                continue;
            }
            if (remainingUs <= 0) {
                // The loop polls between its tasks and then waits, which sends the picture; one
                // that is behind its timers only polls, so it goes here when it is due.
                if (video_->presents->Due(video_->NowUs())) {
                    video_->SendAll();
                }
                return false;
            }
            // Events SDL queued itself since its last pump (a window shown) are no reason to
            // sleep.
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
                continue;
            }
            if (video_->x11 && video_->AnyWindow() != nullptr) {
                // The picture goes now if it falls due before this wait ends.
                if (video_->presents->Due(video_->NowUs() + remainingUs)) {
                    video_->presents->SendWaiting(video_->NowUs());
                }
                const sdlx11::Wait woke = sdlx11::WaitForInput(video_->AnyWindow(), remainingUs,
                                                               video_->pads.WakeFiles());
                if (woke != sdlx11::Wait::NotX11) {
                    video_->presents->Flushed();
                }
                if (woke == sdlx11::Wait::Input) {
                    video_->pumpedUs = SdlVideo::kNotPumped;
                }
                if (woke != sdlx11::Wait::NotX11) {
                    continue;
                }
            }
            video_->SendAll();
            // Whole milliseconds, rounded up so as not to wake before the deadline.
            got = SDL_WaitEventTimeout(
                &in, static_cast<int>(std::min<int64_t>((remainingUs + 999) / 1000, INT_MAX)));
        }
        if (got != 0 && video_->Translate(in, event)) {
            return true;
        }
        // A compositor that resized the window replaced its surface: show the frame again
        // whole, whatever else is dirty.
        if (got != 0 && in.type == SDL_WINDOWEVENT &&
            in.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            const WindowId id = video_->IdOf(in.window.windowID);
            if (WindowSlot* slot = video_->Slot(id); slot != nullptr && slot->Frame != nullptr) {
                Present(id, *slot->Frame, {});
            }
        }
    }
}

namespace {

SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* area, void* data) {
    return static_cast<SdlBackend::SdlVideo*>(data)->MovesWindow(window, area->x, area->y)
               ? SDL_HITTEST_DRAGGABLE
               : SDL_HITTEST_NORMAL;
}

void CentreOver(SDL_Window* window, SDL_Window* owner) {
    Rect over;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(owner, &over.Left, &over.Top);
    SDL_GetWindowSize(owner, &over.Width, &over.Height);
    SDL_GetWindowSize(window, &width, &height);
    SDL_Rect work{};
    const int display = SDL_GetWindowDisplayIndex(owner);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &work) != 0) {
        work = {};
    }
    const Rect place = PlaceOver(over, width, height, {work.x, work.y, work.w, work.h});
    SDL_SetWindowPosition(window, place.Left, place.Top);
}

} // namespace

void SdlBackend::Flush() {
    video_->SendAll();
}

WindowId SdlBackend::CreateWindow(const WindowOptions& options) {
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (!options.TaskbarEntry) {
        flags |= SDL_WINDOW_SKIP_TASKBAR;
    }
    if (!video_->x11) {
        // On an output the compositor scales (Wayland), the window gets buffers of the
        // output's pixels while its surface and every coordinate stay logical, so that the
        // compositor has no small buffer to blur up.
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    const int scale = options.Scale;
    SDL_Window* window =
        SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.Width * scale, options.Height * scale, flags);
    if (window == nullptr) {
        throw Error("cannot create the window \"" + options.Title + "\": " + SDL_GetError());
    }
    // Made now, not at the first present: on X11 making it may replace the X window, and a
    // window that cannot show pixels must stop the start-up rather than run invisibly.
    if (SDL_GetWindowSurface(window) == nullptr) {
        const std::string reason = SDL_GetError();
        throw Error("cannot draw in the window \"" + options.Title +
                    "\": " + (reason.empty() ? "the video driver gives it no surface" : reason));
    }
    SDL_SetWindowHitTest(window, HitTest, video_.get());
    if (options.TaskbarEntry && options.Icon != nullptr && !options.Icon->Empty()) {
        const Bitmap& icon = *options.Icon;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.Width(), icon.Height(), 32,
                                                              SDL_PIXELFORMAT_RGB888);
        if (surface != nullptr) {
            for (int y = 0; y < icon.Height(); ++y) {
                std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, icon.Row(y),
                            static_cast<std::size_t>(icon.Width()) * sizeof(Pixel));
            }
            SDL_SetWindowIcon(window, surface);
            SDL_FreeSurface(surface);
        }
    }
    WindowSlot slot;
    slot.Window = window;
    slot.Scale = scale;
    slot.TaskbarEntry = options.TaskbarEntry;
    const WindowId id = video_->slots.Add(slot);
    video_->presents->Open(id, window, scale);
    return id;
}

void SdlBackend::DestroyWindow(WindowId window) {
    WindowSlot* slot = video_->Slot(window);
    if (slot == nullptr) {
        return;
    }
    if (slot->Source != nullptr) {
        SDL_FreeSurface(slot->Source);
    }
    // Hidden, not destroyed: see the destructor.
    SDL_SetWindowHitTest(slot->Window, nullptr, nullptr);
    video_->modalDialogs.Hiding(slot->Window);
    SDL_HideWindow(slot->Window);
    video_->presents->Close(window);
    video_->slots.Remove(window);
}

void SdlBackend::ShowWindow(WindowId window, bool visible) {
    WindowSlot* slot = video_->Slot(window);
    if (slot == nullptr) {
        return;
    }
    if (!visible) {
        if (video_->focusPending == window) {
            video_->focusPending = kNoWindow;
        }
        video_->modalDialogs.Hiding(slot->Window);
        SDL_HideWindow(slot->Window);
        return;
    }
    WindowSlot* owner = video_->Slot(slot->ModalFor);
    if (owner != nullptr) {
        CentreOver(slot->Window, owner->Window);
        // X11 reads the link when the window is mapped; Wayland needs the window shown first.
        if (video_->x11) {
            SDL_SetWindowModalFor(slot->Window, owner->Window);
        }
    }
    sdlx11::PrepareMap(slot->Window, owner != nullptr, !slot->TaskbarEntry);
    SDL_ShowWindow(slot->Window);
    if (!video_->x11) {
        // Tiling compositors leave a window of fixed size at its size (X11 windows say so
        // already). SDL 2.26 sends these to a Wayland compositor only for a shown window.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(slot->Window, &width, &height);
        SDL_SetWindowMinimumSize(slot->Window, width, height);
        SDL_SetWindowMaximumSize(slot->Window, width, height);
        if (owner != nullptr) {
            SDL_SetWindowModalFor(slot->Window, owner->Window);
            video_->modalDialogs.Shown(slot->Window);
        }
    }
}

void SdlBackend::ActivateWindow(WindowId window) {
    WindowSlot* slot = video_->Slot(window);
    if (slot == nullptr) {
        return;
    }
    video_->pads.Activating(SDL_GetWindowID(slot->Window));
    SDL_RaiseWindow(slot->Window);
    // With no window manager the focus goes nowhere when a window above closes; take it. SDL's
    // own call gives it to a window that is mapped but not yet viewable, which X refuses.
    if (video_->x11) {
        video_->focusPending = window;
        video_->RetryFocus();
    }
}

void SdlBackend::SetModalFor(WindowId window, WindowId owner) {
    if (WindowSlot* slot = video_->Slot(window); slot != nullptr) {
        slot->ModalFor = owner;
    }
}

void SdlBackend::SetDragTest(DragTest test) {
    video_->dragTest = std::move(test);
}

void SdlBackend::Present(WindowId window, const Bitmap& frame, std::span<const Rect> areas) {
    WindowSlot* slot = video_->Slot(window);
    if (slot == nullptr || frame.Empty()) {
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(slot->Window);
    if (target == nullptr) {
        return;
    }
    slot->Frame = &frame;
    const int scale = slot->Scale;
    const bool fresh = video_->presents->NewSurface(window, target) || slot->Resized;
    slot->Resized = false;
    // A compositor that gave the window more room than it asked for: the picture at the top
    // left, the rest plain.
    const bool margins =
        fresh && (target->w > frame.Width() * scale || target->h > frame.Height() * scale);
    if (margins) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    }
    if (target->format->format == SDL_PIXELFORMAT_RGB888 && target->w >= frame.Width() * scale &&
        target->h >= frame.Height() * scale && !SDL_MUSTLOCK(target)) {
        // The frame's own format: plain row copies. SDL's copy blit uses non-temporal stores,
        // several times slower than memcpy for a frame that fits in the cache.
        const Rect whole{0, 0, frame.Width(), frame.Height()};
        const bool all = fresh;
        video_->presents->UseSurface(window, target);
        if (all) {
            video_->presents->Restart(window, frame.Width(), frame.Height());
        }
        std::vector<SDL_Rect>& rects = video_->rects;
        rects.clear();
        const bool paced = video_->presents->Paced() && !all && !margins;
        for (std::size_t i = 0; i < (all ? 1 : areas.size()); ++i) {
            const Rect area = all ? whole : Intersect(areas[i], whole);
            if (area.Empty()) {
                continue;
            }
            CopyScaled(frame, area, scale, target->pixels, static_cast<std::size_t>(target->pitch));
            if (paced) {
                video_->presents->Queue(window, area);
            } else {
                const Rect shown = ToWindow(area, scale);
                rects.push_back({shown.Left, shown.Top, shown.Width, shown.Height});
            }
        }
        if (margins) {
            video_->presents->Drop(window);
            SDL_UpdateWindowSurface(slot->Window);
        } else if (!paced) {
            video_->presents->SendNow(window, rects);
        }
        slot->Presented = true;
        return;
    }
    // SDL only reads a blit's source; the const is dropped to wrap the frame without copying.
    void* pixels = const_cast<Pixel*>(frame.Row(0));
    SDL_Surface*& source = slot->Source;
    if (source != nullptr && (source->w != frame.Width() || source->h != frame.Height())) {
        SDL_FreeSurface(source);
        source = nullptr;
    }
    if (source == nullptr) {
        source = SDL_CreateRGBSurfaceWithFormatFrom(pixels, frame.Width(), frame.Height(), 32,
                                                    frame.Width() * static_cast<int>(sizeof(Pixel)),
                                                    SDL_PIXELFORMAT_RGB888);
        if (source == nullptr) {
            return;
        }
    }
    source->pixels = pixels;
    // A surface blit scales by nearest neighbour, as the row copies above do.
    SDL_Rect to{0, 0, frame.Width() * scale, frame.Height() * scale};
    SDL_BlitScaled(source, nullptr, target, &to);
    SDL_UpdateWindowSurface(slot->Window);
    slot->Presented = true;
}

void SdlBackend::SetTextInput(bool enabled) {
    if (enabled) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

std::string SdlBackend::ClipboardText() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    std::string result = text;
    SDL_free(text);
    return result;
}

bool SdlBackend::ShowErrorBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    nullptr) == 0;
}

} // namespace platform
