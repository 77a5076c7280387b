/*
 * Drives the store window: a tab button records its tab in the state field, and UpdateStore then
 * makes views, tab looks and the selected page match it. The increment operations only write
 * profile counters; a page turns them into unlocked entries on its next update pass.
 */
#include "game/store/skin_store_controller.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/profile/saturating.hpp"

namespace game::Store {
namespace {

void PlayMenu(MenuAudioClips clip) {
    if (SoundManager* router = SoundManager::Instance()) router->PlayMenuBtn(clip);
}

void Show(const engine::Ref<engine::SceneObject>& object, bool show) {
    if (object) object->SetActive(show);
}

}  // namespace

// The state is set first because UpdateStore reads it. Pressing the tab that is already open runs
// its page's update pass again and still plays the sound.
void SkinStoreController::Tab(StoreState tab) {
    state = tab;
    UpdateStore();
    PlayMenu(MenuAudioClips::Default);
}

void SkinStoreController::SkinButton() { Tab(StoreState::SkinSelected); }
void SkinStoreController::BoardButton() { Tab(StoreState::BoardSelected); }
void SkinStoreController::NutButton() { Tab(StoreState::NutSelected); }
void SkinStoreController::BgButton() { Tab(StoreState::BgSelected); }

void SkinStoreController::UpdateStore() {
    // Holds references to the controller's own fields, so the table is meant to live no longer
    // than this call.
    struct TabParts {
        StoreState tab;
        const engine::Ref<engine::SceneObject>& view;
        const engine::Ref<engine::SceneObject>& selected;
        const engine::Ref<engine::SceneObject>& unselected;
        const engine::Ref<SkinManager>& page;
    };
    const TabParts tabs[] = {
        {StoreState::SkinSelected, skinView, skinSelected, skinUnselected, skinStoreSkinManager},
        {StoreState::BoardSelected, boardView, boardSelected, boardUnselected, boardStoreSkinManager},
        {StoreState::NutSelected, nutsView, nutSelected, nutUnselected, nutStoreSkinManager},
        {StoreState::BgSelected, bgView, bgSelected, bgUnselected, bgStoreSkinManager},
    };
    // Hide the others first, so the page that comes into view runs its showing steps with the
    // rest of the window already in its new state.
    for (const TabParts& t : tabs) {
        if (t.tab == state) continue;
        Show(t.view, false);
        Show(t.selected, false);
        Show(t.unselected, true);
    }
    for (const TabParts& t : tabs) {
        if (t.tab != state) continue;
        Show(t.selected, true);
        Show(t.unselected, false);
        Show(t.view, true);
        // Comes after the view is shown, since the page builds its entry list when it becomes
        // visible. For a view that was already visible those steps do not run again, and this call
        // is what picks up a changed counter or choice.
        if (t.page) t.page->UpdateUnlockSkins();
    }
}

// Closes the first child, not the controller's own object. Without children only the sound plays.
void SkinStoreController::CloseSkinStore() {
    engine::Transform& self = Owner()->GetTransform();
    if (self.ChildCount() > 0) PanelPop::Close(self.GetChild(0)->Owner());
    PlayMenu(MenuAudioClips::BackBtn);
}

// The counter is one less than the number of entries it opens: raising it from 2 to 3 makes entry
// 4 available as well. No page is refreshed here.
void SkinStoreController::CharacterSkinIncrement(int num) {
    engine::Log("num chatr_" + std::to_string(num));
    GameManager::SetCharacterSkinUnlock(SaturatingAdd(GameManager::CharacterSkinUnlock(), num));
}

// On the board, nut and background pages a raised counter takes effect only in a pass that starts
// with a choice already stored.
void SkinStoreController::BoardSkinIncrement(int num) {
    GameManager::SetBoardSkinUnlock(SaturatingAdd(GameManager::BoardSkinUnlock(), num));
}

void SkinStoreController::NutSkinIncrement(int num) {
    GameManager::SetNutSkinUnlock(SaturatingAdd(GameManager::NutSkinUnlock(), num));
}

void SkinStoreController::BgSkinIncrement(int num) {
    GameManager::SetBgSkinUnlock(SaturatingAdd(GameManager::BgSkinUnlock(), num));
}

}  // namespace game::Store
