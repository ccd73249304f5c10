#pragma once

namespace game {

// Virtual-key codes of the arrow keys, as the window's key-down handler receives them.
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

} // namespace game
