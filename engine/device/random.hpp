#pragma once
/// The game's one source of random draws. It is seeded from `--seed` when given, so a script run
/// twice with the same seed, script and clock draws the same numbers; without it every run draws
/// differently. The generator and the range reduction are our own (32-bit Mersenne twister with
/// rejection), so the numbers do not depend on the standard library's distributions. Each engine
/// has its own sequence (see engine/core/engine_local.hpp).

#include <cstdint>

namespace engine {

class Random {
  public:
    Random() = delete;

    /// A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A uniform float in [0, 1).
    static float Value();
    /// Restarts the sequence from `seed` (the boot does this with `--seed`; tests may too).
    static void Reseed(std::uint32_t seed);
    /// Restarts from the command line's seed, or from the system's entropy when there is none.
    static void ReseedFromOptions();
};

}  // namespace engine
