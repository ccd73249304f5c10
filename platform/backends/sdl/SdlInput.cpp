/*
 * Stateless lookups that turn SDL's key codes, modifier masks and mouse button numbers into the
 * layer's own values. A key goes through VirtualKey first: runs of consecutive codes are computed,
 * single keys are looked up, and whatever is left goes to KeypadKey, which picks digits or
 * navigation keys by Num Lock. A result of 0, or false for a mouse button, tells the caller that
 * the input has no counterpart.
 */
#include "platform/backends/sdl/SdlInput.h"

namespace platform::sdlinput {

namespace {

// Keypad keys with Num Lock off act as the navigation keys printed on them.
int KeypadKey(SDL_Keycode sym, bool numLock) {
    // Keypad Enter gives the same code as the main Return key in either Num Lock state, so it is
    // settled before the split and callers cannot tell the two apart.
    if (sym == SDLK_KP_ENTER) {
        return vk::Return;
    }
    if (numLock) {
        // SDL numbers keypad 1 to 9 in a row but puts 0 after 9, so 0 needs its own case below.
        // For keypad 7 the offset is 6, giving Numpad0 + 7.
        if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
            return vk::Numpad0 + 1 + static_cast<int>(sym - SDLK_KP_1);
        }
        switch (sym) {
        case SDLK_KP_0:
            return vk::Numpad0;
        case SDLK_KP_PERIOD:
            return vk::NumpadDecimal;
        default:
            break;
        }
    } else {
        switch (sym) {
        case SDLK_KP_0:
            return vk::Insert;
        case SDLK_KP_1:
            return vk::End;
        case SDLK_KP_2:
            return vk::Down;
        case SDLK_KP_3:
            return vk::PageDown;
        case SDLK_KP_4:
            return vk::Left;
        case SDLK_KP_6:
            return vk::Right;
        case SDLK_KP_7:
            return vk::Home;
        case SDLK_KP_8:
            return vk::Up;
        case SDLK_KP_9:
            return vk::PageUp;
        case SDLK_KP_PERIOD:
            return vk::Delete;
        // Keypad 5 has no case here, so with Num Lock off it goes on to the operator switch and
        // comes out as 0.
        default:
            break;
        }
    }
    switch (sym) {
    case SDLK_KP_MULTIPLY:
        return vk::NumpadMultiply;
    case SDLK_KP_PLUS:
        return vk::NumpadAdd;
    case SDLK_KP_MINUS:
        return vk::NumpadSubtract;
    case SDLK_KP_DIVIDE:
        return vk::NumpadDivide;
    default:
        return 0;
    }
}

} // namespace

int VirtualKey(SDL_Keycode sym, Uint16 mod) {
    // SDL names letter keys by their lowercase character, with or without Shift, while the result
    // is the uppercase one: SDLK_c is 2 past SDLK_a and becomes 'C'.
    if (sym >= SDLK_a && sym <= SDLK_z) {
        return 'A' + static_cast<int>(sym - SDLK_a);
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        return '0' + static_cast<int>(sym - SDLK_0);
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return vk::F1 + static_cast<int>(sym - SDLK_F1);
    }
    switch (sym) {
    case SDLK_BACKSPACE:
        return vk::Back;
    case SDLK_TAB:
        return vk::Tab;
    case SDLK_RETURN:
        return vk::Return;
    case SDLK_ESCAPE:
        return vk::Escape;
    case SDLK_SPACE:
        return vk::Space;
    case SDLK_PAGEUP:
        return vk::PageUp;
    case SDLK_PAGEDOWN:
        return vk::PageDown;
    case SDLK_END:
        return vk::End;
    case SDLK_HOME:
        return vk::Home;
    case SDLK_LEFT:
        return vk::Left;
    case SDLK_UP:
        return vk::Up;
    case SDLK_RIGHT:
        return vk::Right;
    case SDLK_DOWN:
        return vk::Down;
    case SDLK_INSERT:
        return vk::Insert;
    case SDLK_DELETE:
        return vk::Delete;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return vk::Alt;
    case SDLK_PAUSE:
        return vk::Pause;
    case SDLK_CAPSLOCK:
        return vk::CapsLock;
    case SDLK_SEMICOLON:
        return vk::Semicolon;
    case SDLK_EQUALS:
        return vk::Equals;
    case SDLK_COMMA:
        return vk::Comma;
    case SDLK_MINUS:
        return vk::Minus;
    case SDLK_PERIOD:
        return vk::Period;
    case SDLK_SLASH:
        return vk::Slash;
    case SDLK_BACKQUOTE:
        return vk::Backquote;
    case SDLK_LEFTBRACKET:
        return vk::LeftBracket;
    case SDLK_BACKSLASH:
        return vk::Backslash;
    case SDLK_RIGHTBRACKET:
        return vk::RightBracket;
    case SDLK_QUOTE:
        return vk::Quote;
    default:
        return KeypadKey(sym, (mod & KMOD_NUM) != 0);
    }
}

ShiftState ShiftFrom(Uint16 mod) {
    ShiftState shift;
    shift.Shift = (mod & KMOD_SHIFT) != 0;
    shift.Ctrl = (mod & KMOD_CTRL) != 0;
    shift.Alt = (mod & KMOD_ALT) != 0;
    return shift;
}

// On false `out` keeps its old value, so read it only after true.
bool ButtonFrom(Uint8 button, MouseButton& out) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        out = MouseButton::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        out = MouseButton::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        out = MouseButton::Middle;
        return true;
    default:
        return false;
    }
}

} // namespace platform::sdlinput
