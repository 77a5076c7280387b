/*
 * Collects the sorting groups under its owner and switches off collisions between those whose
 * orders differ. It works on the planks present at the time of the call, and each call appends to
 * blocksSortingGroups.
 */
#include "game/puzzle/sorting_order_collision.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world.hpp"

namespace game {

void SortingOrderCollision::SetBlocksCollsions() {
    for (auto* g : Owner()->GetComponentsInChildren<engine::SortingGroup>()) {
        blocksSortingGroups.emplace_back(g);
    }
    auto& world = engine::PhysicsWorld::Get();
    // Each plank's collider is looked up once, not once per pair.
    std::vector<engine::Collider2D*> colliders;
    colliders.reserve(blocksSortingGroups.size());
    // A null group still pushes a null, so colliders[i] lines up with blocksSortingGroups[i].
    for (auto& g : blocksSortingGroups) colliders.push_back(g ? g->GetComponent<engine::Collider2D>() : nullptr);
    for (std::size_t i = 0; i < blocksSortingGroups.size(); ++i) {
        engine::SortingGroup* a = blocksSortingGroups[i].Get();
        for (std::size_t k = 0; k < blocksSortingGroups.size(); ++k) {
            engine::SortingGroup* b = blocksSortingGroups[k].Get();
            if (!a || !b || a->Owner() == b->Owner()) continue;
            // Equal orders keep colliding: with orders 1, 1 and 2, the first two still touch while
            // both pass the third.
            if (a->sortingOrder == b->sortingOrder) continue;
            if (colliders[i] && colliders[k]) world.IgnoreCollision(*colliders[i], *colliders[k], true);
        }
    }
}

}  // namespace game
