#include "game/Random.h"

namespace game {

int32_t Random::Next() {
    // Full period of 2^32 (odd increment, multiplier one more than a multiple of 4). The low
    // bits of such a generator cycle quickly, so the draw comes from the upper half.
    state_ = state_ * 22695477u + 1u;
    return static_cast<int32_t>((state_ >> 16) & 0x7FFFu);
}

} // namespace game
