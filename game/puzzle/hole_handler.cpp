/*
 * Works out each frame whether a hole can take a screw, and tracks the planks and joints at it.
 * The trigger callbacks keep blocksCollided, which Update tests plank by plank with
 * CheckForAnyMatchedHole. GetJointsOnHole adds a plank's joints to hingeJoints, and
 * OnTriggerExit2D takes them out when that plank leaves.
 */
#include "game/puzzle/hole_handler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/game_config_sheet.hpp"
#include "game/puzzle/holes_references_setter.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "game/puzzle/state_recoder.hpp"

namespace game {

float HoleMatchingTolerance() {
    const GameConfigSheet* sheet = ReferenceManager::Instance()->GameConfigSheet();
    return sheet ? sheet->HoleMatchingTolerance() : 0.1f;
}

void HoleHandler::Awake() {
    StateRecoder* rec = GetComponent<StateRecoder>();
    if (!rec) rec = Owner()->AddComponent<StateRecoder>();
    rec->objectType = ObjectType::Hole;
    if (!isLocked || !extraHole) return;
    // The cover: the hole's local position plus the offset, taken as a world position.
    const engine::Vec3 at = GetTransform().LocalPosition() + posOffset;
    engine::SceneObject* cover = engine::Instantiate(extraHole, at, engine::Quat::Identity());
    if (HolesReferencesSetter* setter = Owner()->GetComponentInParent<HolesReferencesSetter>()) {
        cover->GetTransform().SetParent(&setter->GetTransform(), true);
        setter->extraHoleSprite = cover;
    }
}

// A seated screw settles the answer at once. Otherwise each plank over the hole must have a dummy
// hole here, and the first one without a match, or a dead reference, closes it. With no plank
// listed the flag stays as it was.
void HoleHandler::Update() {
    if (screw) {
        isEmpty = false;
        return;
    }
    if (blocksCollided.empty()) return;
    for (auto& b : blocksCollided) {
        if (b && CheckForAnyMatchedHole(*b)) {
            isEmpty = true;
        } else {
            isEmpty = false;
            return;
        }
    }
}

// Compares each axis on its own, so the accepted region is a box. With a tolerance of 0.1, offsets
// of 0.09 in both x and y match here, while GetJointsOnHole measures their distance, about 0.127,
// and refuses them.
bool HoleHandler::CheckForAnyMatchedHole(BlockHandler& block) {
    if (block.dummyHoles.empty()) return false;
    const float tol = HoleMatchingTolerance();
    const engine::Vec3 here = GetTransform().Position();
    for (engine::Transform* ph : block.dummyHoles) {
        const engine::Vec3 p = ph->Position();
        deltaX = std::fabs(p.x - here.x);
        deltaY = std::fabs(p.y - here.y);
        deltaZ = std::fabs(p.z - here.z);
        if (deltaX <= tol && deltaY <= tol && deltaZ <= tol) return true;
    }
    return false;
}

void HoleHandler::GetJointsOnHole(BlockHandler& block) {
    const float tol = HoleMatchingTolerance();
    const engine::Vec3 here = GetTransform().Position();
    for (auto& j : block.myJoints) {
        if (!j) continue;
        const engine::Vec2 a = j->Anchor();
        // The anchor is given in the plank's own frame, so it must be turned into world space
        // before it is compared with the hole.
        const engine::Vec3 w = block.GetTransform().TransformPoint({a.x, a.y, 0});
        if (engine::Vec2::Distance(here.xy(), w.xy()) <= tol) hingeJoints.push_back(j);
    }
    if (screw) screw->SetScrewWoodCollision();
    // The list gathers joints over several calls, so this holds only while no plank has supplied
    // one.
    if (hingeJoints.empty()) isEmpty = true;
}

void HoleHandler::OnTriggerEnter2D(engine::Collider2D& other) {
    BlockHandler* b = other.GetComponent<BlockHandler>();
    if (!b) return;
    // Keeps one entry per plank however often it enters, so Update tests it once.
    const bool known = std::any_of(blocksCollided.begin(), blocksCollided.end(),
                                   [b](auto& r) { return r.Get() == b; });
    if (!known) blocksCollided.emplace_back(b);
}

void HoleHandler::OnTriggerExit2D(engine::Collider2D& other) {
    BlockHandler* b = other.GetComponent<BlockHandler>();
    if (!b) return;
    std::erase_if(blocksCollided, [b](auto& r) { return r.Get() == b; });
    for (auto& j : b->myJoints) {
        std::erase_if(hingeJoints, [&j](auto& h) { return h.Get() == j.Get(); });
    }
    if (blocksCollided.empty()) isEmpty = true;
}

}  // namespace game
