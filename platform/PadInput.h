#pragma once

#include "platform/Events.h"

#include <array>
#include <map>

namespace platform {

class Application;
class Control;
class Form;

// Pads as the keyboard and the mouse the windows know. The D-pad and the left stick are the
// arrow keys, for the window that has the keyboard. Every other button is what that window
// binds it to (Form::BindPad): a key, or a click on a picture, whose pressed picture shows
// while the button is held. Several pads act side by side, each with its own state.
class PadInput {
public:
    explicit PadInput(Application& app) : app_(app) {}

    // The stick counts as pushed past half its range, and as back once inside a quarter of
    // it: in between, it sends nothing new.
    static constexpr int kPushed = 16384;
    static constexpr int kReleased = 8192;

    void Down(int pad, PadButton button);
    void Up(int pad, PadButton button);
    void Motion(int pad, PadAxis axis, int value);
    // Its held pictures go back to their released look, with no click.
    void Removed(int pad);
    // Every held picture goes back to its released look, with no click: a window opens
    // modally over them, as it ends the mouse's capture.
    void CancelPresses();
    // A window goes: its pictures are no longer held.
    void Forget(const Form& form);

private:
    struct Pad {
        std::array<Control*, kPadButtonCount> Held{};
        // Per axis: -1, 0 or 1, the stick's side of it once past kPushed.
        std::array<int, 2> Stick{};
    };
    void Release(Control& control, bool click);

    Application& app_;
    std::map<int, Pad> pads_;
};

} // namespace platform
