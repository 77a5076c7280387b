#pragma once
// The states of the play of one level part, as the state hub raises them.

#include <optional>
#include <string_view>

#include "engine/core/enum_names.hpp"

namespace game {

enum class GameState {
    Home = 0,
    Gameplay = 1,
    Complete = 2,
    SubComplete = 3,
    Fail = 4,
    Revive = 5
};

inline constexpr auto kGameStateNames =
    engine::MakeEnumNames<GameState>({{GameState::Home, "Home"},
                                      {GameState::Gameplay, "Gameplay"},
                                      {GameState::Complete, "Complete"},
                                      {GameState::SubComplete, "SubComplete"},
                                      {GameState::Fail, "Fail"},
                                      {GameState::Revive, "Revive"}},
                                     "Unknown");
static_assert(kGameStateNames.Covers(GameState::Revive), "every value needs its name");

/// The value's name ("Home", "SubComplete"...); "Unknown" for a value outside the six.
constexpr std::string_view GameStateName(GameState state) {
    return kGameStateNames.Name(state);
}

/// The state named `name` exactly, if any.
constexpr std::optional<GameState> GameStateFromName(std::string_view name) {
    return kGameStateNames.FromName(name);
}

}  // namespace game
