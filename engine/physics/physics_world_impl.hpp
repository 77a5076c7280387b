#pragma once
// Private to engine/physics: the Box2D side of the physics world. Nothing outside the physics
// module includes this header (it pulls in Box2D).

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

class Transform;

namespace detail {

/// A Box2D body whose placement follows a transform. Moving bodies (dynamic, kinematic) also
/// write their placement back to the transform after each step.
struct BodySync {
    b2Body* body = nullptr;
    Transform* transform = nullptr;
    /// Transform::Version() when body and transform last agreed.
    std::uint64_t version = 0;
    /// Body placement last written to the transform (moving bodies).
    b2Vec2 position{0, 0};
    float angle = 0;
    RigidBody2D* rigidBody = nullptr;  // owner, when a rigid body's
    Collider2D* collider = nullptr;    // owner, when a collider's own static body
};

/// Collects the shapes of one collider (or of a query) in a target frame. Geometry is given in
/// the collider's frame already multiplied by its world scale; `toTarget` is then rigid.
class ShapeBuilder {
  public:
    explicit ShapeBuilder(const b2Transform& toTarget) : m_toTarget(toTarget) {}

    void AddCircle(Vec2 center, float radius);
    /// Any simple polygon: one convex shape when it can be, otherwise triangles.
    void AddPolygon(const std::vector<Vec2>& points);
    /// A box of `size` centred at `center`, axes along the frame's.
    void AddBox(Vec2 center, Vec2 size);
    /// A capsule of overall `size`; the long axis per `direction`.
    void AddCapsule(Vec2 center, Vec2 size, CapsuleDirection2D direction);

    const std::vector<b2CircleShape>& Circles() const { return m_circles; }
    const std::vector<b2PolygonShape>& Polygons() const { return m_polygons; }
    /// Pieces dropped because they were too small or degenerate.
    int Dropped() const { return m_dropped; }
    bool Empty() const { return m_circles.empty() && m_polygons.empty(); }

  private:
    void AddConvex(const Vec2* points, int count);

    b2Transform m_toTarget;
    std::vector<b2CircleShape> m_circles;
    std::vector<b2PolygonShape> m_polygons;
    int m_dropped = 0;
};

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

/// World placement of a transform as Box2D sees it: position x, y and rotation about z.
b2Transform WorldPose(const Transform& t);
/// `angle` moved by whole turns to lie within half a turn of `reference` (radians), so that a
/// teleport does not make a body's accumulated angle jump.
float NearestAngle(float angle, float reference);

}  // namespace detail

struct PhysicsWorld::Impl : public b2ContactFilter,
                            public b2ContactListener,
                            public b2DestructionListener {
    explicit Impl(PhysicsWorld& owner);
    ~Impl() override;

    PhysicsWorld& owner;
    b2World world;
    b2Body* ground = nullptr;

    std::vector<detail::BodySync> moving;
    std::vector<detail::BodySync> fixed;
    /// Transform::WriteCount() when every body last agreed with its transform; while it stands,
    /// no transform was written and the per-body look is skipped.
    std::uint64_t seenWrites = ~std::uint64_t{0};

    /// One fixture-level begin (+1) or end (-1) of a contact with a trigger in it. Ends carry the
    /// key only: the colliders may be gone by the time it is read.
    struct ContactEvent {
        std::uint64_t key;
        Collider2D* a;
        Collider2D* b;
        int delta;
    };
    std::vector<ContactEvent> events;

    /// Two colliders with at least one touching fixture pair (or whose leave is still owed).
    struct Pair {
        Collider2D* a;  // the lower id
        Collider2D* b;
        int contacts = 0;
        /// What the components were last told: inside (enter delivered) or not.
        bool reported = false;
    };
    std::unordered_map<std::uint64_t, Pair> pairs;
    std::vector<std::uint64_t> dirty;

    std::uint32_t layerMasks[LayerMask::kLayerCount];
    std::uint32_t nextColliderId = 1;
    int ignoredPairs = 0;
    /// Colliders whose ignored pairs changed since the last step. Filtering them again touches
    /// every one of their broadphase proxies, so it is done once each, just before the step
    /// (the first moment Box2D looks at filters again).
    std::vector<Collider2D*> refilterQueue;
    void QueueRefilter(Collider2D& collider);
    void RunQueuedRefilters();
    /// While > 0, Box2D's end-of-contact calls are not queued: the caller settles the pairs.
    int suppressEnds = 0;
    /// While > 0, trigger steps are being delivered (no stepping from inside them).
    int delivering = 0;
    struct Notice {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        bool entering;
    };
    std::vector<Notice> notices;

    // Box2D callbacks: filter and queue only.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    /// The static body at the origin that world-anchored joints hang on.
    b2Body* Ground();

    detail::SyncSlot AddSync(const detail::BodySync& sync, bool isMoving);
    void RemoveSync(detail::SyncSlot& slot);
    detail::BodySync& SyncAt(const detail::SyncSlot& slot) {
        return (slot.moving ? moving : fixed)[static_cast<std::size_t>(slot.index)];
    }
    /// Moves the sync between the moving and fixed lists.
    void SetSyncMoving(detail::SyncSlot& slot, bool isMoving);

    /// Teleports every body whose transform was written since it last agreed.
    void SyncTransformsToBodies();
    /// The same for one body.
    void SyncOne(detail::BodySync& sync, std::uint64_t version);
    /// Writes moving bodies' placements to their transforms.
    void SyncBodiesToTransforms();

    /// Turns the queued fixture events into enter and leave steps and delivers them.
    void DispatchContacts();
    /// Tells the components of both objects that the pair entered or left. A notice raised
    /// from inside a handler waits until the one being delivered has reached everyone, so
    /// that every receiver hears a pair's steps in order.
    void Notify(Collider2D& a, Collider2D& b, bool entering);
    /// Settles every pair of a collider whose shapes are going away: leaves are delivered now.
    void DropPairs(Collider2D& collider);
    /// Makes Box2D look at the collider's contacts again (filtering changed).
    void Refilter(Collider2D& collider);

    static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
        return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
    }
    static Collider2D* ColliderOf(b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    }

    /// Colliders of the broad phase near an axis-aligned box, in creation order, each once.
    void CollectCandidates(const b2AABB& box, LayerMask mask, std::vector<b2Fixture*>& out);

  private:
    void Deliver(Collider2D& a, Collider2D& b, bool entering);
    void ErasePair(std::unordered_map<std::uint64_t, Pair>::iterator it);
};

/// Suppresses queued ends for the lifetime of the guard.
struct SuppressEnds {
    explicit SuppressEnds(PhysicsWorld::Impl& i) : impl(i) { ++impl.suppressEnds; }
    ~SuppressEnds() { --impl.suppressEnds; }
    SuppressEnds(const SuppressEnds&) = delete;
    SuppressEnds& operator=(const SuppressEnds&) = delete;
    PhysicsWorld::Impl& impl;
};

}  // namespace engine
