#pragma once
// The skin store window: four tabs, one page each (screw characters, boards, nuts,
// backgrounds), and the operations that raise the profile's unlock counters.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "game/store/skin_manager.hpp"

namespace game::Store {

class SkinStoreController : public engine::Component {
  public:
    enum class StoreState : int { SkinSelected = 0, BoardSelected = 1, NutSelected = 2, BgSelected = 3 };

    StoreState state = StoreState::SkinSelected;

    // --- scene data ---------------------------------------------------------------------------
    engine::Ref<SkinManager> skinStoreSkinManager;
    engine::Ref<SkinManager> boardStoreSkinManager;
    engine::Ref<SkinManager> nutStoreSkinManager;
    engine::Ref<SkinManager> bgStoreSkinManager;
    /// The page views, shown one at a time.
    engine::Ref<engine::SceneObject> skinView, boardView, nutsView, bgView;
    /// Each tab's selected and unselected looks.
    engine::Ref<engine::SceneObject> skinSelected, skinUnselected;
    engine::Ref<engine::SceneObject> boardSelected, boardUnselected;
    engine::Ref<engine::SceneObject> nutSelected, nutUnselected;
    engine::Ref<engine::SceneObject> bgSelected, bgUnselected;

    // --- tabs ---------------------------------------------------------------------------------
    void SkinButton();
    void BoardButton();
    void NutButton();
    void BgButton();
    /// Hides the window (the controller object's first child).
    void CloseSkinStore();

    // --- unlock counters ----------------------------------------------------------------------
    void CharacterSkinIncrement(int num);
    void BoardSkinIncrement(int num);
    void NutSkinIncrement(int num);
    void BgSkinIncrement(int num);

    /// Shows the view and tab looks of `state` and runs its page's update pass once more (the
    /// page's own showing steps ran already if the view was hidden).
    void UpdateStore();

  private:
    void Tab(StoreState tab);
};

}  // namespace game::Store
