/*
 * Turns SDL's game controller events into the layer's pad events and lets buttons and sticks
 * through only while one of the program's windows counts as being in front. Start comes first,
 * since Read does nothing until the controller subsystem is up; after that WaitUntilMs limits how
 * long the loop may sleep, Read fetches new pad state, and Translate converts the resulting
 * events. WindowEvent and Activating supply the focus knowledge that InFront weighs against the X
 * server's answer.
 */
#include "platform/backends/sdl/SdlPads.h"

#include "platform/Backend.h"
#include "platform/backends/sdl/SdlX11.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

bool ButtonFrom(Uint8 button, PadButton& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        out = PadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = PadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = PadButton::X;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = PadButton::Y;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = PadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = PadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = PadButton::Up;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = PadButton::Down;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = PadButton::Left;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = PadButton::Right;
        return true;
    default:
        return false;
    }
}

// A steady clock, so setting the system time cannot stretch or shrink the measured gap since the
// last read.
int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// If the subsystem fails to start, started_ stays false and the program runs on without pads.
void SdlPads::Start() {
    // The program reads the pads itself (Read), and takes their events whatever SDL thinks of
    // the focus.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Pads already plugged in arrive as device events, like those plugged in later.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlPads::Read() {
    readUs_ = NowUs();
    focus_.reset();
    if (started_) {
        files_.Drain();
        SDL_GameControllerUpdate();
    }
}

// Without a deadline and without pads the wait is unlimited. Otherwise the next read caps it, and
// reads come at the closer play or idle spacing only while some pad has no watched file.
int64_t SdlPads::WaitUntilMs(int64_t deadlineMs, int64_t nowUs) const {
    if (deadlineMs == kForever && pads_.empty()) {
        return kForever;
    }
    int64_t spacingUs = kLookForPadsMs * int64_t{1000};
    if (unwatched_ > 0) {
        spacingUs = deadlineMs != kForever ? kPlayReadUs : kIdleReadUs;
    }
    // Only the time elapsed since the last read is taken from NowUs, so nowUs may count from
    // another origin. Rounding up avoids waking before the read is due: with nowUs 5000200, a
    // spacing of 4000 and 1500 already elapsed, 5002700 becomes 5003 ms. An overdue read adds 0.
    const int64_t readMs =
        (nowUs + std::max<int64_t>(spacingUs - (NowUs() - readUs_), 0) + 999) / 1000;
    return deadlineMs == kForever ? readMs : std::min(deadlineMs, readMs);
}

void SdlPads::WindowEvent(const SDL_WindowEvent& event) {
    focus_.reset();
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        handingFocus_ = false;
        if (std::find(focused_.begin(), focused_.end(), event.windowID) == focused_.end()) {
            focused_.push_back(event.windowID);
        }
    } else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST || event.event == SDL_WINDOWEVENT_HIDDEN) {
        // A hidden window is dropped as well, so it cannot keep counting as focused if no focus
        // loss is reported for it.
        std::erase(focused_, event.windowID);
    }
}

// Counts as being in front from the request on, until a window reports that it gained the focus.
void SdlPads::Activating(Uint32 window) {
    focus_.reset();
    handingFocus_ = true;
    if (std::find(ours_.begin(), ours_.end(), window) == ours_.end()) {
        ours_.push_back(window);
    }
}

SdlPads::Focus SdlPads::FocusOnX() const {
    SDL_Window* any = nullptr;
    // Ids stay in ours_ after their windows are gone and then look up as null, so the first one
    // still alive is used to reach the X server.
    for (Uint32 id : ours_) {
        any = any != nullptr ? any : SDL_GetWindowFromID(id);
    }
    const unsigned long focus = any != nullptr ? sdlx11::FocusedXWindow(any) : 0;
    if (focus == 0) {
        return Focus::Unknown;
    }
    const bool ours = std::any_of(ours_.begin(), ours_.end(), [focus](Uint32 id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        return window != nullptr && sdlx11::XWindowOf(window) == focus;
    });
    return ours ? Focus::Ours : Focus::Others;
}

// The answer is kept in focus_, so a burst of pad events asks the X server once; Read, WindowEvent
// and Activating discard it. When X gives no answer, SDL's own focus events decide.
bool SdlPads::InFront() const {
    if (!focus_) {
        focus_ = FocusOnX();
    }
    switch (*focus_) {
    case Focus::Ours:
        return true;
    case Focus::Others:
        // A window manager may hold the focus a moment while it hands it to our window.
        return handingFocus_;
    case Focus::Unknown:
        break;
    }
    return handingFocus_ || !focused_.empty();
}

// Use `out` only after true: rejected button and axis events have already written to it. Added
// pads are handled here and yield no event, while a removal is reported whatever the focus.
bool SdlPads::Translate(const SDL_Event& in, Event& out) {
    switch (in.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* controller = SDL_GameControllerOpen(in.cdevice.which);
        if (controller == nullptr) {
            return false;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (pads_.contains(id)) {
            SDL_GameControllerClose(controller); // opened twice, counted once
            return false;
        }
        Pad pad;
        pad.Controller = controller;
        if (const char* path = SDL_GameControllerPath(controller); path != nullptr) {
            pad.File = files_.Open(path);
        }
        // unwatched_ equals the number of entries in pads_ with a negative File; removal below
        // takes the same amount off again.
        unwatched_ += pad.File < 0 ? 1 : 0;
        pads_[id] = pad;
        return false;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto found = pads_.find(in.cdevice.which);
        if (found == pads_.end()) {
            return false;
        }
        unwatched_ -= found->second.File < 0 ? 1 : 0;
        files_.Close(found->second.File);
        SDL_GameControllerClose(found->second.Controller);
        pads_.erase(found);
        out = Event{};
        out.Type = EventType::PadRemoved;
        out.Pad = in.cdevice.which;
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        out = Event{};
        out.Type = in.type == SDL_CONTROLLERBUTTONDOWN ? EventType::PadDown : EventType::PadUp;
        out.Pad = in.cbutton.which;
        return InFront() && pads_.contains(in.cbutton.which) &&
               ButtonFrom(in.cbutton.button, out.PadKey);
    case SDL_CONTROLLERAXISMOTION:
        out = Event{};
        out.Type = EventType::PadMotion;
        out.Pad = in.caxis.which;
        out.Axis = in.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? PadAxis::LeftY : PadAxis::LeftX;
        // SDL's range is -32768 to 32767; raising the lowest value by one makes both directions
        // equally long.
        out.AxisValue = std::max<int>(in.caxis.value, -32767);
        return InFront() && pads_.contains(in.caxis.which) &&
               (in.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                in.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY);
    default:
        return false;
    }
}

} // namespace platform
