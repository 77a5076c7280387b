#pragma once
// The kind of level part being played: every level has a normal part and then a hard one.

#include <string_view>

#include "engine/core/enum_names.hpp"

namespace game {

enum class LevelType { Normal = 0, HardChallange = 1 };

inline constexpr auto kLevelTypeNames = engine::MakeEnumNames<LevelType>(
    {{LevelType::Normal, "Normal"}, {LevelType::HardChallange, "HardChallange"}}, "Unknown");
static_assert(kLevelTypeNames.Covers(LevelType::HardChallange), "every value needs its name");

/// The value's name as the game writes it in log lines ("Normal", "HardChallange").
constexpr std::string_view LevelTypeName(LevelType type) {
    return kLevelTypeNames.Name(type);
}

}  // namespace game
