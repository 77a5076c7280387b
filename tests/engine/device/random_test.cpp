// The game's seeded random source: the same seed gives the same draws, and ranges are uniform.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/device/random.hpp"

namespace {

// Reseeding inside the lambda restarts the sequence on each call, so the two runs with seed 7 are
// compared from their first draw.
TEST(RandomTest, SameSeedSameDrawsOtherSeedOtherDraws) {
    auto draws = [](std::uint32_t seed) {
        engine::Random::Reseed(seed);
        std::vector<int> out;
        for (int i = 0; i < 64; ++i) out.push_back(engine::Random::Range(0, 1000));
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

TEST(RandomTest, RangesStayInsideAndCoverEveryValueEvenly) {
    engine::Random::Reseed(42);
    std::array<int, 8> counts{};
    constexpr int kDraws = 80000;
    for (int i = 0; i < kDraws; ++i) {
        const int v = engine::Random::Range(0, 8);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 8);
        ++counts[static_cast<std::size_t>(v)];
    }
    // The upper bound is exclusive, so there are eight values. Each is expected 80000 / 8 = 10000
    // times, give or take 500.
    for (int c : counts) EXPECT_NEAR(c, kDraws / 8, kDraws / 8 / 20);  // within 5 %

    struct Case { int lo, hi; };
    // An empty or reversed range yields its lower bound: {5, 5} gives 5 and {9, 3} gives 9.
    for (const Case c : {Case{5, 5}, Case{9, 3}}) EXPECT_EQ(engine::Random::Range(c.lo, c.hi), c.lo);
    for (int i = 0; i < 1000; ++i) {
        // The span from the lowest to the highest int does not fit in an int itself.
        const int v = engine::Random::Range(-2147483647 - 1, 2147483647);
        EXPECT_LT(v, 2147483647);
        const float f = engine::Random::Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

}  // namespace
