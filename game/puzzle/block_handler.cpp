/*
 * Runs a plank's life on the board: it finds its components, pins itself with one hinge per hole,
 * frees keys that touch it, and leaves or returns with its joints switched to match. The joint
 * list is the shared state: SetReferences fills it, SetJoints rebuilds it from saved states, and
 * DestroyBlock switches its joints off.
 */
#include "game/puzzle/block_handler.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/tween/tweens.hpp"
#include "game/puzzle/key_handler.hpp"
#include "game/puzzle/state_recoder.hpp"

namespace game {

void BlockHandler::Awake() {
    rb = GetComponent<engine::RigidBody2D>();
    // Reuses a recorder already on the object, so the plank does not get a second one.
    StateRecoder* rec = GetComponent<StateRecoder>();
    if (!rec) rec = Owner()->AddComponent<StateRecoder>();
    rec->objectType = ObjectType::Block;
    thisRenderer = GetComponent<engine::SpriteRenderer>();
}

void BlockHandler::OnTriggerEnter2D(engine::Collider2D& other) {
    KeyHandler* key = other.GetComponent<KeyHandler>();
    if (!key) return;
    // The key's collider goes off before the unlock, so the same key cannot trigger another plank.
    other.SetEnabled(false);
    key->UnlockScrew();
}

void BlockHandler::SetReferences() {
    // The first child must be the group holding the hole sprites; a plank without children gets no
    // joints.
    if (GetTransform().ChildCount() == 0) return;
    engine::SceneObject* holesGroup = GetTransform().GetChild(0)->Owner();
    for (engine::SpriteRenderer* r : holesGroup->GetComponentsInChildren<engine::SpriteRenderer>()) {
        dummyHoles.push_back(&r->GetTransform());
    }
    for (engine::Transform* hole : dummyHoles) {
        // This position is relative to the hole's parent, so it fits as an anchor only while the
        // group sits unrotated and unscaled at the plank's origin.
        const engine::Vec3 local = hole->LocalPosition();
        engine::HingeJoint2D* joint = Owner()->AddComponent<engine::HingeJoint2D>(engine::HingeJoint2DDef{
            .anchor = {local.x, local.y},
            .enableCollision = true,
        });
        myJoints.emplace_back(joint);
    }
}

void BlockHandler::SetJoints(const std::vector<JoinState>& newJoitsStats) {
    myJoints.clear();
    for (const auto& js : newJoitsStats) {
        if (!js.hingJoint) continue;
        // Off first, so an enabled joint pins again where the plank has just been put back, not
        // where an earlier wave pinned it while the plank was elsewhere.
        js.hingJoint->SetEnabled(false);
        js.hingJoint->SetEnabled(js.isActive);
        myJoints.push_back(js.hingJoint);
    }
}

void BlockHandler::AddTorque() {
    if (rb) rb->AddTorque(100.0f, engine::ForceMode2D::Impulse);
}

void BlockHandler::DestroyBlock() {
    // Joints are released first so nothing pins the plank while it shrinks. The object is then
    // deactivated, not destroyed.
    for (auto& j : myJoints) {
        if (j) j->SetEnabled(false);
    }
    engine::SceneObject* self = Owner();
    engine::Tweens::Scale(GetTransform(), engine::Vec3::Zero(), 0.1f).OnComplete([self] {
        self->SetActive(false);
    });
}

void BlockHandler::BlinkOnRevert() {
    engine::SpriteRenderer* r = thisRenderer.Get();
    if (!r) return;
    // The current alpha is the fade's end value, so a translucent plank returns to its own
    // opacity.
    const float alpha = r->color.a;
    engine::Tweens::Fade(r, alpha, 2.0f).From(0.0f).SetEase(engine::Ease::OutBack);
}

}  // namespace game
