#pragma once
/// A plank: a rigid body hanging on one hinge joint per plank hole.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/hinge_joint_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/puzzle/join_state.hpp"

namespace game {

class BlockHandler : public engine::Component {
public:
    std::vector<engine::Transform*> dummyHoles;
    std::vector<engine::Ref<engine::HingeJoint2D>> myJoints;
    engine::Ref<engine::RigidBody2D> rb;
    engine::Ref<engine::SpriteRenderer> thisRenderer;
    bool isDroped = false;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Gives the plank a pin at each plank hole (the wiring pass).
    void SetReferences();
    const std::vector<engine::Ref<engine::HingeJoint2D>>& GetJoints() const { return myJoints; }
    void SetJoints(const std::vector<JoinState>& newJoitsStats);
    /// The hammer's spin.
    void AddTorque();
    void DestroyBlock();
    /// Fades the plank back in after an undo brought it back.
    void BlinkOnRevert();
};

}  // namespace game
