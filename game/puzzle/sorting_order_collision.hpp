#pragma once
/// Planks drawn on different sorting orders pass through each other.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/sorting_group.hpp"

namespace game {

class SortingOrderCollision : public engine::Component {
public:
    std::vector<engine::Ref<engine::SortingGroup>> blocksSortingGroups;
    void SetBlocksCollsions();
};

}  // namespace game
