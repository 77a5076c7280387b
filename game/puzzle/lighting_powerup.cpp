/*
 * Runs the strike as a timed routine: after a pause it takes the first plank the engine finds,
 * reports it to the level-complete trigger and fades it out. The fade is a tween that outlasts the
 * routine, so the two end at different times. OpenExtraHole stands apart and changes only the
 * spare hole's lock and cover.
 */
#include "game/puzzle/lighting_powerup.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/tweens.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/holes_references_setter.hpp"
#include "game/puzzle/level_complete_trigger.hpp"

namespace game {

void LightingPowerup::Update() {
    // Developer shortcut.
    if (engine::Input::GetKeyDown("L")) StartElectricShok();
}

void LightingPowerup::StartElectricShok() { StartCoroutine(Strike()); }

engine::Routine LightingPowerup::Strike() {
    co_await engine::WaitForSeconds(1.0f);
    BlockHandler* plank = engine::FindObjectOfType<BlockHandler>();
    if (!plank) co_return;
    selectedSprite = plank->thisRenderer;
    const engine::Vec3 at = plank->GetTransform().Position();
    engine::SceneObject* copy = engine::Instantiate(lightingCopy, at, engine::Quat::Identity());
    if (lighting) lighting->GetTransform().SetPosition(at);
    if (LevelCompleteTrigger* trigger = ReferenceManager::Instance()->LevelCompleteTrigger()) {
        trigger->BoardDestroyed();
    }
    if (engine::SpriteRenderer* r = selectedSprite.Get()) {
        // The dissolve material goes on before its property is set; otherwise the value would land
        // on the material being replaced.
        if (material) r->SetSharedMaterial(material);
        r->GetMaterial().SetFloat("_DissolvePower", 1.0f);
        // The tween ends 1.5 s later, when the plank may already be destroyed, so the callback
        // holds a checked reference.
        engine::Ref<engine::SceneObject> gone(plank->Owner());
        engine::Tweens::MaterialFloat(r, "_DissolvePower", 0.0f, 1.5f).OnComplete([gone] {
            if (gone) gone->SetActive(false);
        });
    }
    // The lightning copy goes at 0.7 s, about 0.8 s before the plank is hidden.
    co_await engine::WaitForSeconds(0.7f);
    if (copy) copy->SetActive(false);
}

void OpenExtraHole() {
    HolesReferencesSetter* holes = engine::FindObjectOfType<HolesReferencesSetter>();
    if (!holes) return;
    // ScrewClicker answers a tap on a locked hole with the add-hole panel; clearing the flag lets
    // the normal tap rules apply.
    if (HoleHandler* h = holes->extraHole.Get()) h->isLocked = false;
    if (engine::SceneObject* cover = holes->extraHoleSprite.Get()) cover->SetActive(false);
    engine::Log("addHoleHere");
}

}  // namespace game
