#include "game/puzzle/holes_references_setter.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/screw_handler.hpp"

namespace game {
namespace {

/// A plank joint's anchor on the board, with its place in the order the blocks list them.
struct AnchorAt {
    engine::Vec2 at;
    std::size_t order;
    std::size_t block;
    engine::Ref<engine::HingeJoint2D> joint;
};

/// Every joint anchor of the blocks in world space, sorted along x, so each hole looks only at
/// the anchors within the tolerance of it instead of every joint of every plank.
std::vector<AnchorAt> AnchorsByX(const std::vector<engine::Ref<BlockHandler>>& blocks) {
    std::vector<AnchorAt> anchors;
    std::size_t order = 0;
    for (std::size_t bi = 0; bi < blocks.size(); ++bi) {
        BlockHandler* b = blocks[bi].Get();
        if (!b) continue;
        for (auto& j : b->myJoints) {
            if (!j) continue;
            const engine::Vec2 a = j->Anchor();
            const engine::Vec3 w = b->GetTransform().TransformPoint({a.x, a.y, 0});
            anchors.push_back({w.xy(), order++, bi, j});
        }
    }
    std::sort(anchors.begin(), anchors.end(),
              [](const AnchorAt& l, const AnchorAt& r) { return l.at.x < r.at.x; });
    return anchors;
}

/// What asking each block in turn for its joints on `h` comes to: the joints at the hole in
/// block order, the screw kept from colliding with their planks, and the hole counted empty when
/// the first block had none there.
void TakeJointsOnHole(HoleHandler& h, const std::vector<AnchorAt>& anchors,
                      const std::vector<engine::Ref<BlockHandler>>& blocks) {
    const auto firstLive = std::find_if(blocks.begin(), blocks.end(), [](auto& b) { return b; });
    if (firstLive == blocks.end()) return;
    const std::size_t firstBlock = static_cast<std::size_t>(firstLive - blocks.begin());
    const float tol = HoleMatchingTolerance();
    const engine::Vec2 here = h.GetTransform().Position().xy();
    auto it = std::lower_bound(anchors.begin(), anchors.end(), here.x - tol,
                               [](const AnchorAt& a, float x) { return a.at.x < x; });
    std::vector<const AnchorAt*> found;
    for (; it != anchors.end() && it->at.x <= here.x + tol; ++it) {
        if (engine::Vec2::Distance(here, it->at) <= tol) found.push_back(&*it);
    }
    std::sort(found.begin(), found.end(),
              [](const AnchorAt* l, const AnchorAt* r) { return l->order < r->order; });
    const bool noneBefore = h.hingeJoints.empty();
    const bool firstHasOne = std::any_of(found.begin(), found.end(),
                                         [&](const AnchorAt* a) { return a->block == firstBlock; });
    for (const AnchorAt* a : found) h.hingeJoints.push_back(a->joint);
    if (h.screw) h.screw->SetScrewWoodCollision();
    if (noneBefore && !firstHasOne) h.isEmpty = true;
}

}  // namespace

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

    const std::vector<AnchorAt> anchors = AnchorsByX(blocks);
    // Where each screw is, worked out once rather than once per hole.
    std::vector<engine::Vec3> screwAt;
    screwAt.reserve(screws.size());
    for (auto& s : screws) screwAt.push_back(s->GetTransform().Position());
    for (auto& h : holes) {
        const engine::Vec3 at = h->GetTransform().Position();
        for (std::size_t si = 0; si < screws.size(); ++si) {
            auto& s = screws[si];
            const engine::Vec3 d = screwAt[si] - at;
            // Designers place each screw exactly on its hole.
            if (d.x * d.x + d.y * d.y + d.z * d.z < 9.9999994e-11f) {
                h->screw = s;
                s->hole = h;
                s->GetTransform().SetLocalPosition(h->GetTransform().LocalPosition());
                screwAt[si] = s->GetTransform().Position();
                break;
            }
        }
        TakeJointsOnHole(*h, anchors, blocks);
        if (!h->screw) h->isEmpty = true;
    }
    for (auto& s : screws) s->SetScrewWoodCollision();
}

}  // namespace game
