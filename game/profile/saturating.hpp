#pragma once
// Counters and balances held at the ends of the 32-bit range instead of wrapping round: a stored
// value near the limit (a damaged save, or years of rewards) must never turn into its opposite.

#include <cstdint>
#include <limits>

namespace game {

/// a + b, or the nearest end of int's range when the sum does not fit.
constexpr int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace game
