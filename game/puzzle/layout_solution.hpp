#pragma once
/// Sits on a layout's root and keeps the designer's stored solution, so the script driver and
/// the level checker can play it.

#include <vector>

#include "engine/core/component.hpp"
#include "game/puzzle/layout_data.hpp"

namespace game {

class LayoutSolution : public engine::Component {
public:
    std::vector<MoveData> solution;
};

}  // namespace game
