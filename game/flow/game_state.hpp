#pragma once
// The states of the play of one level part, as the state hub raises them.

#include <optional>
#include <string_view>

namespace game {

enum class GameState {
    Home = 0,
    Gameplay = 1,
    Complete = 2,
    SubComplete = 3,
    Fail = 4,
    Revive = 5
};

/// The value's name ("Home", "SubComplete"...); "Unknown" for a value outside the six.
constexpr std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::Home:
            return "Home";
        case GameState::Gameplay:
            return "Gameplay";
        case GameState::Complete:
            return "Complete";
        case GameState::SubComplete:
            return "SubComplete";
        case GameState::Fail:
            return "Fail";
        case GameState::Revive:
            return "Revive";
    }
    return "Unknown";
}

/// The state named `name` exactly, if any.
constexpr std::optional<GameState> GameStateFromName(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(GameState::Revive); ++i) {
        const auto state = static_cast<GameState>(i);
        if (GameStateName(state) == name) return state;
    }
    return std::nullopt;
}

}  // namespace game
