#pragma once
/// Base of the 2D colliders (box, circle, capsule, polygon). A collider belongs to the
/// RigidBody2D on its object or nearest parent; without one it gets a static body of its own
/// that follows its transform. Its layer is its object's layer. Its size follows the object's
/// world scale (circles take the larger of |x| and |y|).
///
/// Steps: Awake joins the physics world; OnEnable creates the Box2D shapes; OnDisable removes
/// them (delivering the leave steps of every trigger pair at once). Its ignored pairs go when
/// it is destroyed. Disable it with SetEnabled(false).
///
/// A collider on a child of the body's object takes its placement relative to the body when it
/// is enabled; moving the child later does not move the shape (disable and enable it).
///
/// Filtering (layer matrix, ignored pairs, collision groups) reads the object's layer when a contact begins and
/// after IgnoreCollision / IgnoreLayerCollision; a layer changed later applies to contacts that
/// begin afterwards (disable and enable the collider to apply it at once). Queries read it live.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"

class b2Body;
class b2Fixture;

namespace engine {

namespace detail {
class ShapeBuilder;
}

/// The properties every collider has; each shape's Def holds one as `collider`.
struct Collider2DDef {
    /// Centre of the shape in the object's frame (scaled with the object).
    Vec2 offset{};
    /// A trigger reports enter and leave and does not collide.
    bool isTrigger = false;
    /// kg per square metre; the body's mass and inertia come from it.
    float density = 1.0f;
    float friction = 0.4f;
    float bounciness = 0.0f;
};

class Collider2D : public Component {
  public:
    ~Collider2D() override;

    Vec2 Offset() const { return m_def.offset; }
    void SetOffset(Vec2 offset);
    bool IsTrigger() const { return m_def.isTrigger; }
    void SetIsTrigger(bool isTrigger);
    float Density() const { return m_def.density; }
    void SetDensity(float density);
    float Friction() const { return m_def.friction; }
    void SetFriction(float friction);
    float Bounciness() const { return m_def.bounciness; }
    void SetBounciness(float bounciness);

    /// The rigid body the collider belongs to, or nullptr when it has a static body of its own.
    RigidBody2D* AttachedRigidbody() const { return m_attached; }
    /// Its object's layer.
    int Layer() const;
    /// Whether the collider's shapes exist now (enabled, on an active object).
    bool IsSimulated() const { return m_live && !m_fixtures.empty(); }
    /// Whether the world point lies inside the collider (false while not simulated).
    bool OverlapPoint(Vec2 worldPoint) const;
    /// Number of Box2D shapes the collider is made of (0 while not simulated).
    int ShapeCount() const { return static_cast<int>(m_fixtures.size()); }
    /// Creation serial within the world; queries return colliders in this order.
    std::uint32_t Id() const { return m_id; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    explicit Collider2D(const Collider2DDef& def) : m_def(def) {}
    /// Adds the shapes in the object's frame, already multiplied by `scale` (world scale).
    virtual void BuildShapes(detail::ShapeBuilder& builder, Vec2 scale) const = 0;
    /// Rebuilds the shapes after a change of geometry, keeping its trigger pairs when the new
    /// shapes still overlap.
    void Rebuild();

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    friend class RigidBody2D;

    /// Creates the shapes on its body (finding or making the body).
    void Attach();
    /// Removes the shapes (and its own static body), then settles its trigger pairs.
    void Detach();
    void CreateFixtures();
    void DestroyFixtures();

    Collider2DDef m_def;
    PhysicsWorld* m_world = nullptr;
    RigidBody2D* m_attached = nullptr;
    b2Body* m_ownBody = nullptr;
    detail::SyncSlot m_ownSlot;
    std::vector<b2Fixture*> m_fixtures;
    /// Colliders it must not collide with (each also lists this one). A set: a board's planks
    /// of one order each ignore every plank of the others, and the contact filter asks per pair.
    std::unordered_set<Collider2D*> m_ignored;
    /// See PhysicsWorld::SetCollisionGroup.
    int m_collisionGroup = PhysicsWorld::kNoCollisionGroup;
    /// Its contacts wait to be filtered again before the next step.
    bool m_refilterQueued = false;
    Vec2 m_builtScale{1, 1};
    std::uint32_t m_id = 0;
    int m_pairCount = 0;
    /// The keys of its pairs (PhysicsWorld::Impl::pairs), so a collider that goes settles its
    /// own pairs without looking through everyone's.
    std::vector<std::uint64_t> m_pairKeys;
    /// Attached: its shapes were made (OnEnable ran without a matching OnDisable).
    bool m_live = false;
};

}  // namespace engine
