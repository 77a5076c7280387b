#pragma once
// The kind of level part being played: every level has a normal part and then a hard one.

#include <string_view>

namespace game {

enum class LevelType { Normal = 0, HardChallange = 1 };

/// The value's name as the game writes it in log lines ("Normal", "HardChallange").
constexpr std::string_view LevelTypeName(LevelType type) {
    switch (type) {
        case LevelType::Normal:
            return "Normal";
        case LevelType::HardChallange:
            return "HardChallange";
    }
    return "Unknown";
}

}  // namespace game
