#include "game/puzzle/sorting_order_collision.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world.hpp"

namespace game {

void SortingOrderCollision::SetBlocksCollsions() {
    for (auto* g : Owner()->GetComponentsInChildren<engine::SortingGroup>()) {
        blocksSortingGroups.emplace_back(g);
    }
    // Planks of different orders pass through each other: each plank's collider joins the group
    // of its order (planks of one order, and different parts of one plank, still collide).
    auto& world = engine::PhysicsWorld::Get();
    for (auto& ref : blocksSortingGroups) {
        engine::SortingGroup* g = ref.Get();
        if (!g) continue;
        if (auto* c = g->GetComponent<engine::Collider2D>()) world.SetCollisionGroup(*c, g->sortingOrder);
    }
}

}  // namespace game
