/*
 * Readies the current sub-level for play. Awake fetches the level manager that Start depends on;
 * Start then tilts the view, finds the hole, plank and sorting components under the sub-level's
 * root and calls them in a fixed order. Planks come before holes because the hole step is handed
 * the plank list. The wired flag is set last, so CurrentPuzzle returns an invalid view until the
 * whole pass has run.
 */
#include "game/puzzle/level_references_setter.hpp"

#include "engine/render/camera.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/game_config_sheet.hpp"
#include "game/puzzle/holes_references_setter.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "game/puzzle/sorting_order_collision.hpp"

namespace game {

void LevelReferencesSetter::Awake() { levelManager = ReferenceManager::Instance()->LevelManager(); }

void LevelReferencesSetter::Start() {
    LevelManager* lm = levelManager.Get();
    if (!lm) return;
    levelInfo = lm->currentLevel;
    ForceTiltGame(levelInfo);

    // The count starts at 1 and the list at 0: a count of 2 picks levelObject[1]. A count of 0
    // gives -1 and leaves here, with m_wired still false.
    const int index = lm->mainSubLevelCount - 1;
    if (index < 0 || index >= static_cast<int>(levelInfo.levelObject.size())) return;
    engine::SceneObject* root = levelInfo.levelObject[static_cast<std::size_t>(index)].Get();
    if (!root) return;
    holesReferencesSetter = root->GetComponentInChildren<HolesReferencesSetter>();
    blocksReferencesSetter = root->GetComponentInChildren<BlocksReferencesSetter>();
    sortingOrderCollision = root->GetComponentInChildren<SortingOrderCollision>();

    if (sortingOrderCollision) sortingOrderCollision->SetBlocksCollsions();
    if (blocksReferencesSetter) blocksReferencesSetter->SetReferences();
    if (holesReferencesSetter) {
        static const std::vector<engine::Ref<BlockHandler>> kNone;
        holesReferencesSetter->SetHoleAndScrewReferences(
            blocksReferencesSetter ? blocksReferencesSetter->blocks : kNone);
    }
    // Skin 0 keeps the layout's own pictures.
    if (GameManager::CurrentNutSkin() > 0) SetNutSKins();
    m_wired = true;
}

// Camera and layout root get the same z angle, so the board still looks upright on screen. Without
// a config sheet the angle is 0, which resets both.
void LevelReferencesSetter::ForceTiltGame(const LevelInfo& info) {
    const GameConfigSheet* sheet = ReferenceManager::Instance()->GameConfigSheet();
    const float t = sheet ? sheet->GameTiltOffset() : 0.0f;
    if (engine::Camera* cam = ReferenceManager::Instance()->Camera()) {
        cam->GetTransform().SetEulerAngles({0, 0, t});
    }
    LevelManager* lm = levelManager.Get();
    const int index = lm ? lm->mainSubLevelCount - 1 : 0;
    if (index >= 0 && index < static_cast<int>(info.levelObject.size()) &&
        info.levelObject[static_cast<std::size_t>(index)]) {
        info.levelObject[static_cast<std::size_t>(index)]->GetTransform().SetEulerAngles({0, 0, t});
    }
}

void LevelReferencesSetter::SetNutSKins() {
    const GameConfigSheet* sheet = ReferenceManager::Instance()->GameConfigSheet();
    HolesReferencesSetter* holes = holesReferencesSetter.Get();
    if (!sheet || !holes) return;
    // Both picture lists must cover the index: with 5 upper and 4 lower pictures, skin 4 is
    // refused.
    const int skin = GameManager::CurrentNutSkin();
    // A skin index the sheet has no pictures for keeps the layout's own pictures.
    if (skin < 0 || skin >= static_cast<int>(sheet->UpperSprites().size()) ||
        skin >= static_cast<int>(sheet->LowerSprites().size())) {
        return;
    }
    for (auto& s : holes->screws) {
        if (!s) continue;
        s->screwUpperSprite = sheet->UpperSprites()[static_cast<std::size_t>(skin)];
        s->screwLowerSprite = sheet->LowerSprites()[static_cast<std::size_t>(skin)];
        // SetSKin takes no arguments, so both sprites must be stored before it runs.
        s->SetSKin();
    }
}

}  // namespace game
