#pragma once
/// A board hole: which plank joints lie at it, which screw sits in it, and whether a lifted
/// screw may be driven into it (kept up to date every frame from the planks over it).

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/prefab.hpp"
#include "engine/physics/hinge_joint_2d.hpp"

namespace game {

class BlockHandler;
class ScrewHandler;

class HoleHandler : public engine::Component {
public:
    bool isEmpty = false;
    engine::Ref<ScrewHandler> screw;
    std::vector<engine::Ref<engine::HingeJoint2D>> hingeJoints;
    std::vector<engine::Ref<BlockHandler>> blocksCollided;
    bool isLocked = false;
    /// Template of the extra-hole cover (scene data).
    engine::Prefab extraHole;
    engine::Vec3 posOffset;
    float deltaX = 0, deltaY = 0, deltaZ = 0;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    void GetJointsOnHole(BlockHandler& block);
    bool CheckForAnyMatchedHole(BlockHandler& block);
};

/// The hole-matching tolerance of the scene's configuration sheet (world units).
float HoleMatchingTolerance();

}  // namespace game
