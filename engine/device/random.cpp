#include "engine/device/random.hpp"

#include <random>

#include "engine/core/command_line.hpp"
#include "engine/core/engine_local.hpp"

namespace engine {

namespace {

std::uint32_t SeedFromOptions() {
    const auto seed = Options().seed;
    return seed ? *seed : std::random_device{}();
}

/// Each engine draws from its own sequence, started from its own options' seed.
struct Source {
    std::mt19937 generator{SeedFromOptions()};
};

std::mt19937& Generator() {
    return EngineLocal<Source>().generator;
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

void Random::ReseedFromOptions() { Generator().seed(SeedFromOptions()); }

}  // namespace engine
