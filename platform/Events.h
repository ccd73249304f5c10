#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

using WindowId = int;
constexpr WindowId kNoWindow = 0;

// Virtual-key codes, as the key-down handlers receive them.
namespace vk {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
// '0'..'9' are 48..57 and 'A'..'Z' are 65..90, as in ASCII.
} // namespace vk

struct ShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

enum class MouseButton { Left, Right, Middle };

enum class EventType {
    KeyDown,      // Key, Shift
    TextInput,    // Text: UTF-8 typed by the user
    MouseDown,    // Button, X, Y in the window's client coordinates
    MouseUp,      // Button, X, Y
    MouseMove,    // X, Y
    CloseRequest, // the window system asks the window to close
    FocusIn,      // the window system gave the window the keyboard focus
    Quit,         // the session ends (SIGTERM, logout)
    Call,         // Action runs inside whichever message loop takes the event
};

// What a backend hands the message loop; the only input type above the backends.
struct Event {
    EventType Type = EventType::KeyDown;
    WindowId Window = kNoWindow;
    int Key = 0;
    ShiftState Shift;
    MouseButton Button = MouseButton::Left;
    int X = 0;
    int Y = 0;
    std::string Text;
    std::function<void()> Action;
};

} // namespace platform
