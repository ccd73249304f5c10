#pragma once

#include "platform/Events.h"
#include "platform/backends/sdl/PadFiles.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// Pads through SDL's GameController API and its mapping database, plugged in before or while
// the program runs. SDL reads them only when asked (Read), so that its own wait sleeps on the
// display alone; the loop asks while one is open, or sleeps on the pads' own device files where
// it can reach them.
//
// SDL drops pad events while it thinks none of the program's windows has the keyboard focus,
// and on X11 it learns of a focus change late, so a press right after a window of ours opens or
// closes would be lost. Its events are taken in the background instead, and dropped here only
// once the focus has gone to another program: X says another client's window has it, or
// (where X cannot tell) a window of ours lost it and none has it, with none being given it.
class SdlPads {
public:
    // Starts SDL's game controllers; without them the program plays as before.
    void Start();

    // Pad events become the layer's; device events open and close pads. False for the events
    // the layer does not take (or any other SDL event).
    bool Translate(const SDL_Event& in, Event& out);

    // The keyboard focus as SDL's window events tell it, and the program handing it to one of
    // its windows (an SDL window ID).
    void WindowEvent(const SDL_WindowEvent& event);
    void Activating(Uint32 window);

    bool AnyOpen() const { return !pads_.empty(); }
    // What the wait watches besides the display: the pads' device files.
    std::span<const int> WakeFiles() const { return files_.Descriptors(); }
    // Has SDL read the pads, queueing what they did, device changes included.
    void Read();
    void ReadIfOpen() {
        if (AnyOpen()) {
            Read();
        }
    }
    // How long the loop's wait for `deadlineMs` may sleep, on the clock of `nowUs` (in ms):
    // until the pads are next read, if that comes first. They are read soon while a pad is
    // open that wakes no wait (sooner while a timer runs), otherwise now and then for pads
    // plugged in; kForever with no timer and no pad open, when SDL's own wait looks for them
    // every kLookForPadsMs.
    int64_t WaitUntilMs(int64_t deadlineMs, int64_t nowUs) const;

    // A pad that wakes no wait is read this often while a timer runs (a press reaches the game
    // at most this late) and while none does; pads plugged in are looked for this often.
    static constexpr int64_t kPlayReadUs = 10000;
    static constexpr int64_t kIdleReadUs = 50000;
    static constexpr int kLookForPadsMs = 3000;

private:
    enum class Focus { Ours, Others, Unknown };
    Focus FocusOnX() const;
    bool InFront() const;

    struct Pad {
        SDL_GameController* Controller = nullptr;
        int File = -1; // its device file, opened to wake the wait; -1 where there is none
    };
    bool started_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
    int unwatched_ = 0;
    PadFiles files_;
    // The windows the program gave the focus to, and those SDL says have it.
    std::vector<Uint32> ours_;
    std::vector<Uint32> focused_;
    bool handingFocus_ = true;
    // X is asked once per reading of the pads, which may bring many events.
    mutable std::optional<Focus> focus_;
    int64_t readUs_ = 0; // steady clock
};

} // namespace platform
