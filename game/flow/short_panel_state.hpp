#pragma once
// The state of the gameplay screen's power-up panel: closed (Default) or open for one choice.
// The puzzle's tap rule opens it with AddHoleClick when the locked extra hole is tapped.

#include <string_view>

#include "engine/core/enum_names.hpp"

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

inline constexpr auto kShortPanelStateNames = engine::MakeEnumNames<ShortPanelState>(
    {{ShortPanelState::Default, "Default"},
     {ShortPanelState::HammerClicked, "HammerClicked"},
     {ShortPanelState::RestartClicked, "RestartClicked"},
     {ShortPanelState::ScrewRemoveClicked, "ScrewRemoveClicked"},
     {ShortPanelState::UndoClicked, "UndoClicked"},
     {ShortPanelState::HardLevelWarning, "HardLevelWarning"},
     {ShortPanelState::AddHoleClick, "AddHoleClick"}},
    "Unknown");
static_assert(kShortPanelStateNames.Covers(ShortPanelState::AddHoleClick),
              "every value needs its name");

/// The value's name ("HammerClicked"); "Unknown" for a value outside the seven.
constexpr std::string_view ShortPanelStateName(ShortPanelState state) {
    return kShortPanelStateNames.Name(state);
}

}  // namespace game
