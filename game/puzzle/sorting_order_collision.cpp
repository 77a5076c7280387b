#include "game/puzzle/sorting_order_collision.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world.hpp"

namespace game {

void SortingOrderCollision::SetBlocksCollsions() {
    for (auto* g : Owner()->GetComponentsInChildren<engine::SortingGroup>()) {
        blocksSortingGroups.emplace_back(g);
    }
    auto& world = engine::PhysicsWorld::Get();
    for (auto& a : blocksSortingGroups) {
        for (auto& b : blocksSortingGroups) {
            if (!a || !b || a->Owner() == b->Owner()) continue;
            if (a->sortingOrder == b->sortingOrder) continue;
            auto* ca = a->GetComponent<engine::Collider2D>();
            auto* cb = b->GetComponent<engine::Collider2D>();
            if (ca && cb) world.IgnoreCollision(*ca, *cb, true);
        }
    }
}

}  // namespace game
