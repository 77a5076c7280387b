#pragma once
/// A hinge (pin) joint: holds a point of its object's RigidBody2D (the anchor, in the object's
/// own frame) to a point of the world or of another body (the connected anchor), letting the
/// body turn about it. Several may sit on one body.
///
/// Enabled state is the component's: SetEnabled(false) frees the body at once; SetEnabled(true)
/// pins it again where the anchor is at that moment (with AutoConfigureConnectedAnchor, the
/// default). Any number of switches may follow; nothing else about the joint changes.
///
/// Steps: Awake finds (or adds) the object's RigidBody2D; OnEnable creates the Box2D joint;
/// OnDisable and OnDestroy remove it.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/physics_world.hpp"

class b2RevoluteJoint;

namespace engine {

class RigidBody2D;

struct HingeJoint2DDef {
    /// Pin point in the object's frame (scaled with the object).
    Vec2 anchor{};
    /// The other body; none pins to the world.
    RigidBody2D* connectedBody = nullptr;
    /// Pin point in the connected body's frame, or a world point when pinned to the world.
    /// Worked out from the anchor's place each time the joint is enabled while
    /// autoConfigureConnectedAnchor is set.
    Vec2 connectedAnchor{};
    bool autoConfigureConnectedAnchor = true;
    /// Whether the two joined bodies still collide with each other.
    bool enableCollision = false;
};

class HingeJoint2D : public Component {
  public:
    HingeJoint2D() : HingeJoint2D(HingeJoint2DDef{}) {}
    explicit HingeJoint2D(const HingeJoint2DDef& def);
    ~HingeJoint2D() override;

    Vec2 Anchor() const { return m_anchor; }
    void SetAnchor(Vec2 anchor);
    /// In the connected body's frame, or world when pinned to the world.
    Vec2 ConnectedAnchor() const { return m_connectedAnchor; }
    /// Also turns AutoConfigureConnectedAnchor off, so that the value holds.
    void SetConnectedAnchor(Vec2 connectedAnchor);
    RigidBody2D* ConnectedBody() const { return m_connectedBody.Get(); }
    void SetConnectedBody(RigidBody2D* body);
    bool AutoConfigureConnectedAnchor() const { return m_autoConfigure; }
    void SetAutoConfigureConnectedAnchor(bool autoConfigure) { m_autoConfigure = autoConfigure; }
    bool EnableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enableCollision);

    /// The body the joint holds.
    RigidBody2D* AttachedRigidbody() const { return m_body.Get(); }
    /// Whether the Box2D joint exists now (enabled, on an active object, with a body).
    bool IsPinned() const { return m_joint != nullptr; }
    /// World point of the anchor now, from the object's transform.
    Vec2 AnchorWorld() const;
    /// World point the anchor is pinned to now.
    Vec2 ConnectedAnchorWorld() const;
    /// Degrees the body has turned about the pin since it was pinned (0 while not pinned).
    float JointAngle() const;
    /// Degrees per second (0 while not pinned).
    float JointSpeed() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class RigidBody2D;
    friend struct PhysicsWorld::Impl;

    void CreateJoint();
    void DestroyJoint();
    /// Recreates the Box2D joint when it exists (a property changed).
    void Rebuild();
    /// The body `body` is going away: forget it.
    void OnBodyGone(RigidBody2D& body);
    void Unregister();

    PhysicsWorld* m_world = nullptr;
    Ref<RigidBody2D> m_body;
    Ref<RigidBody2D> m_connectedBody;
    RigidBody2D* m_registeredBody = nullptr;
    RigidBody2D* m_registeredConnected = nullptr;
    b2RevoluteJoint* m_joint = nullptr;
    Vec2 m_anchor;
    Vec2 m_connectedAnchor;
    bool m_autoConfigure;
    bool m_enableCollision;
};

}  // namespace engine
