#pragma once

#include <SDL.h>

namespace platform::sdlkeys {

// The virtual-key code of an SDL key with the modifiers `mod` (Num Lock decides the keypad),
// or 0 for keys the windows have no use for.
int VirtualKey(SDL_Keycode sym, Uint16 mod);

} // namespace platform::sdlkeys
