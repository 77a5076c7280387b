#pragma once
// Builds the skin store window of the main menu from the skin content.

#include "engine/core/scene_object.hpp"
#include "game/scenes/skin_content.hpp"

namespace game {

class MainMenuManager;

/// The store under `parent`: an object carrying Store::SkinStoreController whose first child is
/// the window, hidden. The menu's skin-store button opens it; choosing a background repaints
/// the menu's own. Returns the controller's object.
engine::SceneObject* BuildSkinStore(MainMenuManager& menu, engine::SceneObject* parent,
                                    const SkinContent& skins);

}  // namespace game
