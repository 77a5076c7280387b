#pragma once
/// A 2D rigid body. Its colliders (on its object and on children without a body of their own)
/// give it its shape, mass and inertia (from their density) unless a mass is set.
///
/// The body follows its object's transform: after each step the transform takes the body's
/// position (x, y; z is kept) and rotation about z. Writing the transform moves the body there
/// before the next step (a teleport; velocities kept — set them to zero to stop it).
///
/// Steps: Awake creates the Box2D body; OnEnable/OnDisable switch its simulation on and off
/// (its colliders' trigger pairs get their leave steps at once); OnDestroy removes the body,
/// frees its joints and hands its colliders to a static body of their own.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"

class b2Body;

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// How AddForce / AddTorque apply their amount.
enum class ForceMode2D {
    /// Newtons (newton-metres for torque), spread over the next step.
    Force,
    /// Newton-seconds (newton-metre-seconds for torque), all at once.
    Impulse,
};

struct RigidBody2DDef {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1.0f;
    /// Per second; 0 keeps velocities.
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    /// kg. 0 or less: from the colliders' area and density.
    float mass = 0.0f;
    bool freezeRotation = false;
    /// Continuous collision against other moving bodies too (fast, small bodies).
    bool bullet = false;
    /// false: the body never falls asleep when it comes to rest.
    bool allowSleep = true;
};

class HingeJoint2D;

class RigidBody2D : public Component {
  public:
    RigidBody2D() : RigidBody2D(RigidBody2DDef{}) {}
    explicit RigidBody2D(const RigidBody2DDef& def) : m_def(def) {}
    ~RigidBody2D() override;

    RigidbodyType2D BodyType() const { return m_def.bodyType; }
    void SetBodyType(RigidbodyType2D type);

    /// kg.
    float Mass() const;
    /// kg; 0 or less goes back to the mass from the colliders' density.
    void SetMass(float mass);
    /// Rotational inertia about the centre of mass, kg m^2.
    float Inertia() const;
    /// World point, metres.
    Vec2 WorldCenterOfMass() const;

    /// Body placement now (the transform agrees after each step).
    Vec2 Position() const;
    /// Degrees about z.
    float Rotation() const;

    /// Metres per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float GravityScale() const { return m_def.gravityScale; }
    void SetGravityScale(float scale);
    float LinearDamping() const { return m_def.linearDamping; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return m_def.angularDamping; }
    void SetAngularDamping(float damping);
    bool FreezeRotation() const { return m_def.freezeRotation; }
    void SetFreezeRotation(bool freeze);

    /// At the centre of mass. Wakes the body.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Counter-clockwise positive. Wakes the body.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();
    /// Whether the body takes part in the simulation (enabled, on an active object).
    bool IsSimulated() const;

    /// Colliders that belong to this body now.
    const std::vector<Collider2D*>& AttachedColliders() const { return m_colliders; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Collider2D;
    friend class HingeJoint2D;
    friend struct PhysicsWorld::Impl;

    /// Creates the Box2D body (at the transform's placement) if it does not exist yet.
    b2Body* EnsureBody();
    /// Teleports the body if its transform was written since they last agreed.
    void SyncFromTransform();
    /// Re-applies a set mass after the colliders changed.
    void ApplyMass();
    /// Takes over colliders of its subtree that sit on another body.
    void ClaimColliders();

    RigidBody2DDef m_def;
    PhysicsWorld* m_world = nullptr;
    b2Body* m_body = nullptr;
    detail::SyncSlot m_slot;
    std::vector<Collider2D*> m_colliders;
    /// Joints on this body, and joints of other bodies connected to it.
    std::vector<HingeJoint2D*> m_joints;
};

}  // namespace engine
