#pragma once

#include <string>
#include <vector>

#include "game/flow/level_info.hpp"

namespace game {

/// The level records of the resource-loading scheme and the resource they come from.
struct LevelPath {
    std::string URL;
    std::vector<LevelInfo> levels;
};

}  // namespace game
