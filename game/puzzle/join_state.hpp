#pragma once

#include "engine/core/ref.hpp"
#include "engine/physics/hinge_joint_2d.hpp"

namespace game {

/// One hinge joint with the enabled state it had, to restore it later.
struct JoinState {
    bool isActive = false;
    engine::Ref<engine::HingeJoint2D> hingJoint;
};

}  // namespace game
