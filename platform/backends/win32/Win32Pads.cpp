/*
 * Polls four XInput slots and turns the differences between two reads into events. NextReadMs
 * tells when a read is due, and Read passes the slots to look at to ReadSlot, which compares the
 * new state with the stored one and appends what changed to the caller's queue. The XInput library
 * is looked up at run time; without it Read does nothing.
 */
#include "platform/backends/win32/Win32Pads.h"

#include "platform/Backend.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <xinput.h>

#include <algorithm>

namespace platform {

namespace {

using GetStateFunction = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

struct ButtonBit {
    WORD Bit;
    PadButton Button;
};
constexpr ButtonBit kButtons[] = {
    {XINPUT_GAMEPAD_A, PadButton::A},
    {XINPUT_GAMEPAD_B, PadButton::B},
    {XINPUT_GAMEPAD_X, PadButton::X},
    {XINPUT_GAMEPAD_Y, PadButton::Y},
    {XINPUT_GAMEPAD_BACK, PadButton::Back},
    {XINPUT_GAMEPAD_START, PadButton::Start},
    {XINPUT_GAMEPAD_DPAD_UP, PadButton::Up},
    {XINPUT_GAMEPAD_DPAD_DOWN, PadButton::Down},
    {XINPUT_GAMEPAD_DPAD_LEFT, PadButton::Left},
    {XINPUT_GAMEPAD_DPAD_RIGHT, PadButton::Right},
};

Event PadEvent(EventType type, int index) {
    Event event;
    event.Type = type;
    event.Pad = index;
    return event;
}

Event Motion(int index, PadAxis axis, int value) {
    Event event = PadEvent(EventType::PadMotion, index);
    event.Axis = axis;
    event.AxisValue = value;
    return event;
}

} // namespace

Win32Pads::Win32Pads() {
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
        if (HMODULE library = LoadLibraryW(name); library != nullptr) {
            if (FARPROC getState = GetProcAddress(library, "XInputGetState"); getState != nullptr) {
                // The library stays loaded until the destructor, since getState_ points into it.
                library_ = library;
                getState_ = reinterpret_cast<void*>(getState);
                return;
            }
            FreeLibrary(library);
        }
    }
}

Win32Pads::~Win32Pads() {
    if (library_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(library_));
    }
}

// With a pad connected, the last read at 1000 and the next look at 3000, this gives 1010 while a
// timer runs and 1050 otherwise. A due time already past becomes nowMs.
int64_t Win32Pads::NextReadMs(int64_t nowMs, bool timerRunning) const {
    if (getState_ == nullptr) {
        return kForever;
    }
    const bool any = std::any_of(std::begin(slots_), std::end(slots_),
                                 [](const Slot& slot) { return slot.Connected; });
    int64_t due = lookAtMs_;
    if (any) {
        due = std::min(due, readMs_ + (timerRunning ? kPlayReadMs : kIdleReadMs));
    }
    return std::max(due, nowMs);
}

void Win32Pads::Read(int64_t nowMs, std::deque<Event>& out) {
    if (getState_ == nullptr) {
        return;
    }
    DWORD foreground = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &foreground);
    const bool inFront = foreground == GetCurrentProcessId();
    // lookAtMs_ starts at 0, so the first Read looks at every slot.
    const bool lookAtAll = nowMs >= lookAtMs_;
    if (lookAtAll) {
        lookAtMs_ = nowMs + kLookForPadsMs;
    }
    readMs_ = nowMs;
    for (int i = 0; i < 4; ++i) {
        if (slots_[i].Connected || lookAtAll) {
            ReadSlot(i, inFront, out);
        }
    }
}

void Win32Pads::ReadSlot(int index, bool inFront, std::deque<Event>& out) {
    XINPUT_STATE state{};
    Slot& slot = slots_[index];
    if (reinterpret_cast<GetStateFunction>(getState_)(static_cast<DWORD>(index), &state) !=
        ERROR_SUCCESS) {
        if (slot.Connected) {
            out.push_back(PadEvent(EventType::PadRemoved, index));
        }
        // Clearing the slot makes a pad that comes back start from released buttons and a centred
        // stick.
        slot = Slot{};
        return;
    }
    // XInput changes the packet number when the pad's state changes, so an equal number means
    // there is nothing to compare. Connected is tested too because an empty slot also holds packet
    // 0.
    if (slot.Connected && state.dwPacketNumber == slot.Packet) {
        return;
    }
    const Slot before = slot;
    slot.Connected = true;
    slot.Packet = state.dwPacketNumber;
    slot.Buttons = state.Gamepad.wButtons;
    // XInput's stick points up for positive values; the layer's, as a screen's rows, down.
    slot.X = std::max<int>(state.Gamepad.sThumbLX, -32767);
    // The raw range is -32768 to 32767; raising the lowest value to -32767 keeps both directions
    // equal, so a stick pulled fully down gives 32767.
    slot.Y = -std::max<int>(state.Gamepad.sThumbLY, -32767);
    // The slot already holds the new state, so what changed in the background is not reported
    // later.
    if (!inFront) {
        return;
    }
    for (const ButtonBit& b : kButtons) {
        // If A was held before and A and B are held now, only B differs and gives one PadDown.
        const bool was = (before.Buttons & b.Bit) != 0;
        const bool is = (slot.Buttons & b.Bit) != 0;
        if (was != is) {
            Event event = PadEvent(is ? EventType::PadDown : EventType::PadUp, index);
            event.PadKey = b.Button;
            out.push_back(event);
        }
    }
    if (slot.X != before.X) {
        out.push_back(Motion(index, PadAxis::LeftX, slot.X));
    }
    if (slot.Y != before.Y) {
        out.push_back(Motion(index, PadAxis::LeftY, slot.Y));
    }
}

} // namespace platform
