/*
 * Checks the generator's range, its repeatability from a seed and the spread of NextMod. The seeds
 * are fixed, so each run judges the same draws.
 */
#include "game/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::vector<int32_t> Draws(uint32_t seed, int count) {
    game::Random random;
    random.Seed(seed);
    std::vector<int32_t> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(random.Next());
    }
    return draws;
}

TEST(RandomTest, DrawsSpanZeroTo32767) {
    // A million draws give each of the 32768 values about 30 chances, enough to expect the full
    // set.
    const std::vector<int32_t> draws = Draws(12345, 1'000'000);
    std::set<int32_t> seen(draws.begin(), draws.end());
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), game::Random::kMax);
    EXPECT_EQ(seen.size(), 32768u);
}

TEST(RandomTest, SameSeedRepeatsTheSequence) {
    EXPECT_EQ(Draws(1'700'000'000, 100), Draws(1'700'000'000, 100));
    EXPECT_NE(Draws(1'700'000'000, 100), Draws(1'700'000'001, 100));
}

TEST(RandomTest, ReseedingStartsTheSequenceAgain) {
    game::Random random;
    random.Seed(7);
    const int32_t first = random.Next();
    // Moves the generator one draw further, so the match below can come only from seeding again.
    random.Next();
    random.Seed(7);
    EXPECT_EQ(random.Next(), first);
}

TEST(RandomTest, NextModCoversEveryRemainder) {
    for (const int32_t n : {4, 40, 50}) {
        game::Random random;
        random.Seed(99);
        std::set<int32_t> seen;
        // For the largest n, 50, this is about 200 draws per remainder.
        for (int i = 0; i < 10'000; ++i) {
            const int32_t value = random.NextMod(n);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            seen.insert(value);
        }
        EXPECT_EQ(static_cast<int32_t>(seen.size()), n) << "n = " << n;
    }
}

} // namespace
