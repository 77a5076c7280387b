#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

/// One progress dot of the gameplay screen: its object, whose first child is the lit picture.
struct LevelDot {
    engine::Ref<engine::SceneObject> dotParent;
};

}  // namespace game
