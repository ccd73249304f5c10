#pragma once

#include <cstdint>

namespace game {

// The game's pseudo-random generator: a 32-bit linear congruential generator whose draws are
// integers 0 to 32767. Seeding it with the same value repeats the same sequence.
class Random {
public:
    static constexpr int32_t kMax = 32767;

    void Seed(uint32_t seed) { state_ = seed; }
    int32_t Next();
    // "random mod n": the remainder of one draw, never negative because draws are not.
    int32_t NextMod(int32_t n) { return Next() % n; }

private:
    uint32_t state_ = 0;
};

} // namespace game
