// Every key the SDL backend maps, against the Windows virtual-key codes the handlers expect.
#include "platform/backends/sdl/SdlInput.h"

#include <gtest/gtest.h>

using platform::sdlinput::ButtonFrom;
using platform::sdlinput::ShiftFrom;
using platform::sdlinput::VirtualKey;

// A result of 0 means that the key has no code here. Num Lock matters for the keypad's digits and
// its point: keypad 1 is 97 with it and 35, the End key, without it. Shift does not alter a
// letter's code, which is that of the capital: SDLK_z is 122 in SDL and gives 90.
TEST(SdlInput, EveryMappedKeyGivesItsVirtualKeyCode) {
    struct Case {
        SDL_Keycode Sym;
        Uint16 Mod;
        int Expected;
    };
    constexpr Uint16 kNum = KMOD_NUM;
    // Several keys may share one code. The left and right Shift both give 16 and both Enter keys
    // give 13, so a handler cannot tell them apart by the code. The punctuation codes from 186
    // upwards name keys and not characters, so they cannot be derived from the character as the
    // letters and digits can.
    const Case cases[] = {
        {SDLK_a, 0, 65},
        {SDLK_z, KMOD_SHIFT, 90},
        {SDLK_0, 0, 48},
        {SDLK_9, 0, 57},
        {SDLK_F1, 0, 112},
        {SDLK_F12, 0, 123},
        {SDLK_BACKSPACE, 0, 8},
        {SDLK_TAB, 0, 9},
        {SDLK_RETURN, 0, 13},
        {SDLK_ESCAPE, 0, 27},
        {SDLK_SPACE, 0, 32},
        {SDLK_PAGEUP, 0, 33},
        {SDLK_PAGEDOWN, 0, 34},
        {SDLK_END, 0, 35},
        {SDLK_HOME, 0, 36},
        {SDLK_LEFT, 0, 37},
        {SDLK_UP, 0, 38},
        {SDLK_RIGHT, 0, 39},
        {SDLK_DOWN, 0, 40},
        {SDLK_INSERT, 0, 45},
        {SDLK_DELETE, 0, 46},
        {SDLK_LSHIFT, 0, 16},
        {SDLK_RSHIFT, 0, 16},
        {SDLK_LCTRL, 0, 17},
        {SDLK_RCTRL, 0, 17},
        {SDLK_LALT, 0, 18},
        {SDLK_RALT, 0, 18},
        {SDLK_PAUSE, 0, 19},
        {SDLK_CAPSLOCK, 0, 20},
        {SDLK_SEMICOLON, 0, 186},
        {SDLK_EQUALS, 0, 187},
        {SDLK_COMMA, 0, 188},
        {SDLK_MINUS, 0, 189},
        {SDLK_PERIOD, 0, 190},
        {SDLK_SLASH, 0, 191},
        {SDLK_BACKQUOTE, 0, 192},
        {SDLK_LEFTBRACKET, 0, 219},
        {SDLK_BACKSLASH, 0, 220},
        {SDLK_RIGHTBRACKET, 0, 221},
        {SDLK_QUOTE, 0, 222},
        // The keypad with Num Lock on: digits and the decimal point.
        {SDLK_KP_0, kNum, 96},
        {SDLK_KP_1, kNum, 97},
        {SDLK_KP_9, kNum, 105},
        {SDLK_KP_PERIOD, kNum, 110},
        // With it off: the keys printed beneath them; 5 has none.
        {SDLK_KP_0, 0, 45},
        {SDLK_KP_1, 0, 35},
        {SDLK_KP_2, 0, 40},
        {SDLK_KP_3, 0, 34},
        {SDLK_KP_4, 0, 37},
        {SDLK_KP_5, 0, 0},
        {SDLK_KP_6, 0, 39},
        {SDLK_KP_7, 0, 36},
        {SDLK_KP_8, 0, 38},
        {SDLK_KP_9, 0, 33},
        {SDLK_KP_PERIOD, 0, 46},
        // Either way.
        {SDLK_KP_ENTER, 0, 13},
        {SDLK_KP_ENTER, kNum, 13},
        {SDLK_KP_MULTIPLY, 0, 106},
        {SDLK_KP_PLUS, kNum, 107},
        {SDLK_KP_MINUS, 0, 109},
        {SDLK_KP_DIVIDE, kNum, 111},
        // Keys the windows have no use for.
        {SDLK_F13, 0, 0},
        {SDLK_MENU, 0, 0},
        {SDLK_LGUI, 0, 0},
        {SDLK_UNKNOWN, 0, 0},
    };
    for (const Case& c : cases) {
        // The key's name and the modifiers go into the message because one key can appear twice in
        // the table, with and without Num Lock.
        EXPECT_EQ(VirtualKey(c.Sym, c.Mod), c.Expected)
            << SDL_GetKeyName(c.Sym) << " with modifiers " << c.Mod;
    }
}

// Either side's key sets the flag: the right Shift and the left Alt count here, and the right Ctrl
// further down. Num Lock is passed along to show that it does not disturb the others.
TEST(SdlInput, ModifiersAndTheThreeButtons) {
    const platform::ShiftState shift = ShiftFrom(KMOD_RSHIFT | KMOD_LALT | KMOD_NUM);
    EXPECT_TRUE(shift.Shift);
    EXPECT_FALSE(shift.Ctrl);
    EXPECT_TRUE(shift.Alt);
    EXPECT_TRUE(ShiftFrom(KMOD_RCTRL).Ctrl);
    struct Case {
        Uint8 Button;
        // A caller has to go by this returned flag, since the two extra buttons also end with Left
        // in the output.
        bool Mapped;
        platform::MouseButton Expected;
    };
    const Case cases[] = {
        {SDL_BUTTON_LEFT, true, platform::MouseButton::Left},
        {SDL_BUTTON_RIGHT, true, platform::MouseButton::Right},
        {SDL_BUTTON_MIDDLE, true, platform::MouseButton::Middle},
        {SDL_BUTTON_X1, false, platform::MouseButton::Left},
        {SDL_BUTTON_X2, false, platform::MouseButton::Left},
    };
    for (const Case& c : cases) {
        // Starting from Left means that the right and middle rows pass only if ButtonFrom really
        // writes its result.
        platform::MouseButton out = platform::MouseButton::Left;
        // Uint8 is a character type, so without the cast a failure would print the number as a
        // character.
        EXPECT_EQ(ButtonFrom(c.Button, out), c.Mapped) << int(c.Button);
        EXPECT_EQ(out, c.Expected) << int(c.Button);
    }
}
