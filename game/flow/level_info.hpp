#pragma once

#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "game/flow/extra_info.hpp"

namespace game {

/// One level as the scene holds it: index 0 is the normal part, index 1 the hard part.
struct LevelInfo {
    /// Time limit of each part, whole seconds.
    std::vector<int> leveltime;
    /// Root of each part's layout; inactive until chosen.
    std::vector<engine::Ref<engine::SceneObject>> levelObject;
    /// Filled with the level number when the level is loaded from the scene.
    game::ExtraInfo ExtraInfo;
};

}  // namespace game
