#pragma once
// Pieces the main menu scene carries besides the menu itself:
//  - "UpdateNotification" with its notice "updatePanel" (message, "updateBtn", "closeBtn"),
//    hidden until a newer version is published;
//  - "DemoLevels", the level picker: a dimmed layer with a panel whose scroll view "levelScroll"
//    holds the grid "content" of level buttons, named by the level's index ("content/0"), and
//    its "closeBtn"; opened by the settings panel's "debugBtn" (when the content allows it) or
//    at once in the "DemoLevels" scene;
//  - the timed hiding of the feature buttons' lock labels.
// Both panels draw over the menu, the stores and the settings, and under the loading screen.

#include "game/scenes/menu_extras_content.hpp"

namespace game {

class MainMenuManager;

inline constexpr const char* kDemoLevelsScene = "DemoLevels";
/// Seconds a lock label stays up after its button is tapped.
inline constexpr float kLockLabelSeconds = 2.0f;

/// Adds the pieces to a menu just built (inside the same scene load).
void BuildMenuExtras(MainMenuManager& menu, const MenuExtrasContent& content);

/// Shows the level picker of the menu's scene; false when it has none.
bool OpenLevelPicker(MainMenuManager& menu);

}  // namespace game
