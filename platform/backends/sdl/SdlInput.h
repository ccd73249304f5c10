#pragma once

#include "platform/Events.h"

#include <SDL.h>

namespace platform::sdlinput {

// The virtual-key code of an SDL key with the modifiers `mod` (Num Lock decides the keypad),
// or 0 for keys the windows have no use for.
int VirtualKey(SDL_Keycode sym, Uint16 mod);

// The layer's modifiers of SDL's.
ShiftState ShiftFrom(Uint16 mod);

// The layer's button of an SDL mouse button; false for the buttons it has none for.
bool ButtonFrom(Uint8 button, MouseButton& out);

} // namespace platform::sdlinput
