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
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Alt = 18;
constexpr int Pause = 19;
constexpr int CapsLock = 20;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
// '0'..'9' are 48..57 and 'A'..'Z' are 65..90, as in ASCII.
constexpr int Numpad0 = 96; // to Numpad9, 105
constexpr int NumpadMultiply = 106;
constexpr int NumpadAdd = 107;
constexpr int NumpadSubtract = 109;
constexpr int NumpadDecimal = 110;
constexpr int NumpadDivide = 111;
constexpr int F1 = 112; // to F12, 123
// The punctuation keys of a US layout, named for what they print there.
constexpr int Semicolon = 186;
constexpr int Equals = 187;
constexpr int Comma = 188;
constexpr int Minus = 189;
constexpr int Period = 190;
constexpr int Slash = 191;
constexpr int Backquote = 192;
constexpr int LeftBracket = 219;
constexpr int Backslash = 220;
constexpr int RightBracket = 221;
constexpr int Quote = 222;
} // namespace vk

struct ShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

enum class MouseButton { Left, Right, Middle };

// A pad's buttons, by SDL's GameController names; XInput and the browsers' standard mapping
// have the same ones. A is the south button, B east, X west, Y north.
enum class PadButton { A, B, X, Y, Back, Start, Up, Down, Left, Right };
constexpr int kPadButtonCount = 10;

// The left stick's axes, from -32767 to 32767, right and down positive.
enum class PadAxis { LeftX, LeftY };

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
    // One finger on a touch screen: X, Y in the window's client coordinates. A second finger
    // while the first is down is not the layer's.
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,     // the system took the stroke over: no tap, no swipe
    PadDown,         // Pad, PadKey: a pad's button went down
    PadUp,           // Pad, PadKey
    PadMotion,       // Pad, Axis, AxisValue
    PadRemoved,      // Pad: unplugged
    WorkAreaChanged, // the backend's work area has another size or place (a page's viewport)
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
    int Pad = 0; // the backend's name for the pad, the same for as long as it is plugged in
    PadButton PadKey = PadButton::A;
    PadAxis Axis = PadAxis::LeftX;
    int AxisValue = 0;
};

} // namespace platform
