#include "game/puzzle/holes_references_setter.hpp"

#include "engine/core/engine.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/screw_handler.hpp"

namespace game {

void BlocksReferencesSetter::SetReferences() {
    for (BlockHandler* b : Owner()->GetComponentsInChildren<BlockHandler>()) blocks.emplace_back(b);
    for (auto& b : blocks) {
        if (b) b->SetReferences();
    }
}

void HolesReferencesSetter::SetHoleAndScrewReferences(
    const std::vector<engine::Ref<BlockHandler>>& blocks) {
    for (HoleHandler* h : Owner()->GetComponentsInChildren<HoleHandler>()) holes.emplace_back(h);
    if (screwsParent) {
        for (ScrewHandler* s : screwsParent->Owner()->GetComponentsInChildren<ScrewHandler>()) {
            screws.emplace_back(s);
        }
    }

    engine::SceneObject* markers = engine::CreateObject("DummyHoles", Owner());
    for (auto& h : holes) {
        engine::Instantiate(dummyHole, h->GetTransform().Position(), engine::Quat::Identity(), markers);
    }
    for (auto& h : holes) {
        if (h->isLocked) extraHole = h;
    }

    for (auto& h : holes) {
        const engine::Vec3 at = h->GetTransform().Position();
        for (auto& s : screws) {
            const engine::Vec3 d = s->GetTransform().Position() - at;
            // Designers place each screw exactly on its hole.
            if (d.x * d.x + d.y * d.y + d.z * d.z < 9.9999994e-11f) {
                h->screw = s;
                s->hole = h;
                s->GetTransform().SetLocalPosition(h->GetTransform().LocalPosition());
                break;
            }
        }
        for (auto& b : blocks) {
            if (b) h->GetJointsOnHole(*b);
        }
        if (!h->screw) h->isEmpty = true;
    }
    for (auto& s : screws) s->SetScrewWoodCollision();
}

}  // namespace game
