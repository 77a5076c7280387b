#pragma once
// The level picker for designers and testers: one button per level, reading the level's index
// ("0" for the first level); a click plays that level from its normal part, leaving for the
// gameplay scene the way the menu's Play button does.

#include "engine/core/component.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

class MainMenuManager;

class DemoLevels : public engine::Component {
  public:
    // --- scene data ---------------------------------------------------------------------------
    int totalLevels = 0;
    /// A button whose first child holds a text somewhere inside it.
    engine::Prefab buttonTemplate;
    /// The parent the buttons are made under.
    engine::Ref<engine::SceneObject> content;
    /// The menu whose PlayClick leaves for the level.
    engine::Ref<MainMenuManager> menu;
    /// The picker's own panel, closed when the menu stays (no connection), so that the menu's
    /// notice is seen.
    engine::Ref<engine::SceneObject> panel;

    /// Makes the buttons "0" to totalLevels - 1 under `content`.
    void Start() override;

    /// Plays level `lvlNum` (0-based) from its normal part through the menu's PlayClick.
    void SetLevel(int lvlNum);
};

}  // namespace game
