#pragma once

#include "platform/Events.h"

#include <cstdint>
#include <deque>

namespace platform {

// Pads through XInput (xinput1_4, else 1_3, else 9_1_0, whichever Windows has), read in the
// loop: a connected pad every few milliseconds, the slots without one only now and then and
// when Windows says its devices changed, since asking an empty slot is slow.
class Win32Pads {
public:
    Win32Pads();
    ~Win32Pads();
    Win32Pads(const Win32Pads&) = delete;
    Win32Pads& operator=(const Win32Pads&) = delete;

    // A connected pad is read this often while a timer runs and while none does; the empty
    // slots are looked at this often.
    static constexpr int64_t kPlayReadMs = 10;
    static constexpr int64_t kIdleReadMs = 50;
    static constexpr int64_t kLookForPadsMs = 3000;

    // Devices changed: every slot is looked at on the next Read.
    void DevicesChanged() { lookAtMs_ = 0; }
    // When Read is next due, on the clock of `nowMs`; kForever without XInput.
    int64_t NextReadMs(int64_t nowMs, bool timerRunning) const;
    // Reads what is due, appending the layer's events for what changed; while the player works
    // in another program's window, the pads only keep their state.
    void Read(int64_t nowMs, std::deque<Event>& out);

private:
    struct Slot {
        bool Connected = false;
        uint32_t Packet = 0;
        uint16_t Buttons = 0;
        int X = 0;
        int Y = 0;
    };
    void ReadSlot(int index, bool inFront, std::deque<Event>& out);

    void* library_ = nullptr;
    void* getState_ = nullptr;
    Slot slots_[4];
    int64_t readMs_ = 0;
    int64_t lookAtMs_ = 0; // when the empty slots are next looked at
};

} // namespace platform
