#pragma once
/// The 2D physics world: an engine module that owns the Box2D world, steps it in the engine's
/// fixed steps, keeps bodies and transforms in step, routes trigger contacts to components and
/// answers queries. Add it with `eng.AddModule(std::make_unique<engine::PhysicsWorld>())` at
/// start-up; a collider, body or joint creates it on demand when it is missing (not safe from
/// inside another module's hook, which runs while the engine walks its modules).
///
/// Units: metres, seconds of game time, angles in degrees (radians only where a name says so).
///
/// Each fixed step (0.02 s of game time, in SimulationMode2D::FixedUpdate):
///  1. transforms written since the last step move their bodies (a teleport; velocities kept);
///  2. the Box2D world steps;
///  3. the transform of every moving body takes the body's position (x, y) and rotation about z;
///  4. trigger enter and leave steps go to the components of both objects, once per pair and
///     change, in the colliders' creation order. Box2D's callbacks only queue; the world is
///     never changed inside them. Every component of the object that has run its creation step
///     hears them, disabled ones too; components of objects being destroyed hear nothing.
///     A step raised from inside a handler is delivered after the one being delivered.
/// Box2D notices an overlap in the step after the one that made it, so enter and leave come
/// one step (0.02 s) after the shapes meet or part.
/// Disabling, deactivating or destroying a collider (or its body) delivers the pending leave
/// steps at once, while both colliders still exist.

#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/layer_mask.hpp"

namespace engine {

class Collider2D;
class RigidBody2D;
class HingeJoint2D;

namespace detail {
/// Where a body's transform link lives in the world, so that its owner can find it again.
struct SyncSlot {
    bool moving = false;
    int index = -1;
    bool Valid() const { return index >= 0; }
};
}  // namespace detail

/// Who steps the simulation.
enum class SimulationMode2D {
    /// One step per engine fixed step (0.02 s of game time). The default.
    FixedUpdate,
    /// Nothing steps until the mode is switched back, except explicit Simulate() calls.
    Script,
};

/// Which way a capsule's long axis runs in its own frame.
enum class CapsuleDirection2D { Vertical, Horizontal };

/// One result of a ray query.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    /// World point of the hit (the origin for colliders that contain it).
    Vec2 point{};
    /// Surface normal at the hit, world frame (zero for colliders that contain the origin).
    Vec2 normal{};
    /// Distance from the origin along the ray, metres.
    float distance = 0;
    /// Distance as a fraction of the ray's length (0 for colliders that contain the origin).
    float fraction = 0;
};

class PhysicsWorld : public EngineModule {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world, added to the engine when it has none yet.
    static PhysicsWorld& Get();

    // --- stepping --------------------------------------------------------------------------
    SimulationMode2D SimulationMode() const { return m_mode; }
    void SetSimulationMode(SimulationMode2D mode) { m_mode = mode; }
    /// Steps the world by `dt` game seconds at once. Only in SimulationMode2D::Script (logs a
    /// warning and returns false otherwise, and inside a trigger step).
    bool Simulate(float dt);
    /// Gravity, metres per second squared. Default (0, -9.81).
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    /// Solver iterations per step (Box2D's 8 velocity and 3 position iterations by default).
    int VelocityIterations() const { return m_velocityIterations; }
    int PositionIterations() const { return m_positionIterations; }
    void SetIterations(int velocity, int position);

    // --- collision filtering ----------------------------------------------------------------
    /// Stops (ignore = true) or restores collisions between two colliders, triggers included.
    /// Holds until changed, across disable and enable of either; forgotten when either is
    /// destroyed. Takes effect from the next step, existing contacts included.
    void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    /// True when the pair is ignored, or the two are in different collision groups.
    bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;
    /// Puts a collider in a collision group (none: kNoCollisionGroup, the default): colliders
    /// in two different groups never collide, as if every such pair were ignored. One setting
    /// per collider instead of a pair per two of them (a board's planks of one depth against
    /// every plank of the others). Takes effect from the next step, like IgnoreCollision.
    static constexpr int kNoCollisionGroup = -2147483647 - 1;
    void SetCollisionGroup(Collider2D& c, int group);
    /// The 32 x 32 layer collision matrix; every pair collides by default.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    /// Layers that collide with `layer`.
    LayerMask GetLayerCollisionMask(int layer) const;

    // --- queries -----------------------------------------------------------------------------
    // Queries see enabled colliders (triggers included) on the mask's layers, placed where
    // their transforms are now. Results are in collider creation order unless said otherwise.

    /// The first collider that contains `point`, or nullptr.
    Collider2D* OverlapPoint(Vec2 point, LayerMask mask = LayerMask::All());
    /// Every collider that contains `point`.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask = LayerMask::All());
    /// The same, into `out` (cleared first), for callers that keep the vector. Returns the count.
    int OverlapPointNonAlloc(Vec2 point, std::vector<Collider2D*>& out,
                             LayerMask mask = LayerMask::All());
    /// Every collider a ray from `origin` along `direction` meets within `distance`, nearest
    /// first (ties in creation order), one hit per collider. Colliders that contain the origin
    /// are hit at distance 0; a zero direction therefore gives exactly OverlapPointAll(origin).
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = 1e30f,
                                         LayerMask mask = LayerMask::All());
    /// Every collider that overlaps a capsule of `size` (world units) centred at `point`, its
    /// long axis per `direction`, turned by `angleDeg` about z. A capsule cast along a zero
    /// direction is this query.
    std::vector<Collider2D*> OverlapCapsuleAll(Vec2 point, Vec2 size, CapsuleDirection2D direction,
                                               float angleDeg, LayerMask mask = LayerMask::All());

    // --- diagnostics -------------------------------------------------------------------------
    /// Box2D bodies, joints and contacts alive now (the world's ground body not counted).
    int BodyCount() const;
    int JointCount() const;
    int ContactCount() const;
    /// Collider pairs currently reported as overlapping (trigger enter delivered, leave not yet).
    int TriggerPairCount() const;
    /// Pairs switched off by IgnoreCollision (collision groups not counted).
    int IgnoredPairCount() const;

    // --- engine hooks ------------------------------------------------------------------------
    /// Steps the world in SimulationMode2D::FixedUpdate; does nothing in Script mode.
    void OnFixedStep(float dt) override;

    /// Implementation, for the physics components (holds the Box2D world).
    struct Impl;
    Impl& GetImpl() { return *m_impl; }

  private:
    void Step(float dt);

    std::unique_ptr<Impl> m_impl;
    SimulationMode2D m_mode = SimulationMode2D::FixedUpdate;
    int m_velocityIterations = 8;
    int m_positionIterations = 3;
};

}  // namespace engine
