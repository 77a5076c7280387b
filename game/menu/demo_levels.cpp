/*
 * Fills the picker with one numbered button per level and sends a click on to the main menu. Start
 * makes the buttons; each click ends in SetLevel, which stores the choice in GameManager and then
 * lets the menu's PlayClick decide whether to leave.
 */
#include "game/menu/demo_levels.hpp"

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/profile/game_manager.hpp"

namespace game {

void DemoLevels::Start() {
    engine::SceneObject* parent = content.Get();
    if (!parent || !buttonTemplate) return;
    for (int i = 0; i < totalLevels; ++i) {
        engine::SceneObject* copy =
            engine::Instantiate(buttonTemplate, {0, 0, 0}, engine::Quat::Identity(), parent);
        if (!copy) return;
        copy->SetName(std::to_string(i));
        const auto& children = copy->GetTransform().Children();
        if (!children.empty()) {
            if (auto* text = children.front()->Owner()->GetComponentInChildren<engine::Text>(true)) {
                text->text = std::to_string(i);
            }
        }
        if (auto* button = copy->GetComponent<engine::Button>()) {
            const engine::Ref<DemoLevels> self(this);
            // The handler copies i, so the button made third keeps asking for level 2 after the
            // loop has ended.
            button->onClick.AddListener(
                engine::WhileAlive(self, [i](DemoLevels* self) { self->SetLevel(i); }));
        }
    }
}

void DemoLevels::SetLevel(int lvlNum) {
    GameManager::SetNormalLevelNumber(lvlNum);
    GameManager::PlayNormalPartNext();
    MainMenuManager* m = menu.Get();
    // Without a menu the level stays stored but nothing is loaded.
    if (!m) return;
    m->PlayClick();
    if (!m->IsLoading()) ShowPanel(panel, false);
}

}  // namespace game
