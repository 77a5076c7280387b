#pragma once
// The state of the gameplay screen's power-up panel: closed (Default) or open for one choice.
// The puzzle's tap rule opens it with AddHoleClick when the locked extra hole is tapped.

#include <string_view>

namespace game {

enum class ShortPanelState {
    Default = 0,
    HammerClicked = 1,
    RestartClicked = 2,
    ScrewRemoveClicked = 3,
    UndoClicked = 4,
    HardLevelWarning = 5,
    AddHoleClick = 6
};

/// The value's name ("HammerClicked"); "Unknown" for a value outside the seven.
constexpr std::string_view ShortPanelStateName(ShortPanelState state) {
    switch (state) {
        case ShortPanelState::Default:
            return "Default";
        case ShortPanelState::HammerClicked:
            return "HammerClicked";
        case ShortPanelState::RestartClicked:
            return "RestartClicked";
        case ShortPanelState::ScrewRemoveClicked:
            return "ScrewRemoveClicked";
        case ShortPanelState::UndoClicked:
            return "UndoClicked";
        case ShortPanelState::HardLevelWarning:
            return "HardLevelWarning";
        case ShortPanelState::AddHoleClick:
            return "AddHoleClick";
    }
    return "Unknown";
}

}  // namespace game
