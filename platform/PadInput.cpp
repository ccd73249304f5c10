/*
 * Turns pad events into key presses sent through the application and into mouse presses on the
 * pictures of its active form. Down records the pressed picture in the pad's slot for that button,
 * and Up, Removed and CancelPresses empty the slot and hand the picture to Release. Forget empties
 * slots without calling the pictures. Motion keeps a separate side per stick axis and sends a key
 * only when that side changes.
 */
#include "platform/PadInput.h"

#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/Form.h"

namespace platform {

namespace {

// Zero stands for "not an arrow", which lets Down go on to the form's own bindings.
int ArrowKey(PadButton button) {
    switch (button) {
    case PadButton::Up:
        return vk::Up;
    case PadButton::Down:
        return vk::Down;
    case PadButton::Left:
        return vk::Left;
    case PadButton::Right:
        return vk::Right;
    default:
        return 0;
    }
}

// The centre of the control, in its own coordinates, where the press lands.
int MidX(const Control& control) {
    return control.Width() / 2;
}
int MidY(const Control& control) {
    return control.Height() / 2;
}

} // namespace

void PadInput::Down(int pad, PadButton button) {
    if (const int arrow = ArrowKey(button); arrow != 0) {
        app_.SendKey(arrow);
        return;
    }
    Form* form = app_.ActiveForm();
    if (form == nullptr) {
        return;
    }
    const Form::PadBinding binding = form->PadBindingFor(button);
    if (binding.Key != 0) {
        app_.SendKey(binding.Key);
        return;
    }
    // Indexing the map creates the pad's state on its first press. A slot already filled means a
    // repeated Down, which must not press the picture again.
    Control*& held = pads_[pad].Held[static_cast<int>(button)];
    if (binding.Picture == nullptr || held != nullptr) {
        return;
    }
    // Recorded before MouseDown runs, so that CancelPresses and Forget can already find the
    // picture during that call.
    held = binding.Picture;
    held->MouseDown(MouseButton::Left, {}, MidX(*held), MidY(*held), false);
}

void PadInput::Up(int pad, PadButton button) {
    auto found = pads_.find(pad);
    if (found == pads_.end()) {
        return;
    }
    Control*& held = found->second.Held[static_cast<int>(button)];
    if (held == nullptr) {
        return;
    }
    Control* control = held;
    // Emptied before Release, because a click may open a modal window; CancelPresses would then
    // find the picture still held and release it a second time.
    held = nullptr;
    // A picture of a window that no longer has the keyboard (closed meanwhile, or below a new
    // one) goes back to its released look and does nothing.
    Release(*control, control->Owner().IsActive() && control->Owner().Visible());
}

void PadInput::Release(Control& control, bool click) {
    // As with the mouse, the action runs first and the released picture returns after it.
    if (click) {
        control.Click();
    }
    control.MouseUp(MouseButton::Left, {}, MidX(control), MidY(control));
}

void PadInput::Motion(int pad, PadAxis axis, int value) {
    int& side = pads_[pad].Stick[static_cast<int>(axis)];
    // Two thresholds keep a trembling stick quiet: 17000 gives side 1, a fall to 10000 keeps it,
    // and 8000 gives 0. A jump straight from 17000 to -17000 gives -1 and sends the opposite arrow
    // without passing through 0.
    const int now = value > kPushed                           ? 1
                    : value < -kPushed                        ? -1
                    : value > -kReleased && value < kReleased ? 0
                                                              : side;
    if (now == side) {
        return;
    }
    side = now;
    // Coming back to the middle sends no key; it only lets the next push count as a change.
    if (now == 0) {
        return;
    }
    if (axis == PadAxis::LeftX) {
        app_.SendKey(now > 0 ? vk::Right : vk::Left);
    } else {
        app_.SendKey(now > 0 ? vk::Down : vk::Up);
    }
}

void PadInput::Removed(int pad) {
    auto found = pads_.find(pad);
    if (found == pads_.end()) {
        return;
    }
    // The copy lets the pad's entry go first, so the loop does not depend on the map while the
    // pictures' handlers run.
    const Pad state = found->second;
    pads_.erase(found);
    for (Control* control : state.Held) {
        if (control != nullptr) {
            Release(*control, false);
        }
    }
}

void PadInput::CancelPresses() {
    for (auto& [id, pad] : pads_) {
        for (Control*& held : pad.Held) {
            if (held != nullptr) {
                Control* control = held;
                held = nullptr;
                Release(*control, false);
            }
        }
    }
}

void PadInput::Forget(const Form& form) {
    for (auto& [id, pad] : pads_) {
        for (Control*& held : pad.Held) {
            // Reads the picture's owner, so this has to run while the form's controls still exist.
            if (held != nullptr && &held->Owner() == &form) {
                held = nullptr;
            }
        }
    }
}

} // namespace platform
