#include "engine/device/random.hpp"

#include <random>

#include "engine/core/command_line.hpp"

namespace engine {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator = [] {
        const auto seed = Options().seed;
        return std::mt19937(seed ? *seed : std::random_device{}());
    }();
    return generator;
}

/// Uniform in [0, bound) by rejecting the top partial block, so no value is favoured.
std::uint32_t Below(std::uint32_t bound) {
    const std::uint32_t limit = static_cast<std::uint32_t>(-bound) % bound;  // 2^32 mod bound
    for (;;) {
        const std::uint32_t x = static_cast<std::uint32_t>(Generator()());
        if (x >= limit) return x % bound;
    }
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

float Random::Value() {
    // 24 random bits: every float in the result is exactly representable and below 1.
    return static_cast<float>(Generator()() >> 8) * (1.0f / 16777216.0f);
}

void Random::Reseed(std::uint32_t seed) { Generator().seed(seed); }

void Random::ReseedFromOptions() {
    const auto seed = Options().seed;
    Generator().seed(seed ? *seed : std::random_device{}());
}

}  // namespace engine
