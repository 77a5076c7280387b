/*
 * Ties a collider to Box2D fixtures, either on a rigid body found through its object or on a
 * static body of its own. Awake joins the world, OnEnable attaches, and OnDisable and OnDestroy
 * both detach. Geometry changes replace the fixtures through Rebuild, while density, friction and
 * bounciness are written to the existing ones. The m_live flag makes a second detach, or a rebuild
 * while detached, do nothing.
 */
#include "engine/physics/collider_2d.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/physics/rigid_body_2d.hpp"

namespace engine {

Collider2D::~Collider2D() {
    // Ignored pairs may be set before the creation steps ran, so they are undone here rather
    // than in OnDestroy (which only runs after Awake).
    for (Collider2D* partner : m_ignored) {
        partner->m_ignored.erase(this);
        // Either side may not have joined a world yet, so the partner's is tried too.
        PhysicsWorld* w = m_world ? m_world : partner->m_world;
        if (w) --w->GetImpl().ignoredPairs;
    }
    // The queue holds raw pointers, so this one must leave before the object goes.
    if (m_refilterQueued && m_world) std::erase(m_world->GetImpl().refilterQueue, this);
}

int Collider2D::Layer() const {
    return Owner() ? Owner()->Layer() : 0;
}

void Collider2D::Awake() {
    if (!m_world) m_world = &PhysicsWorld::Get();
    // Zero means not numbered yet; a collider that has an id keeps it.
    if (m_id == 0) m_id = m_world->GetImpl().nextColliderId++;
}

void Collider2D::OnEnable() {
    Attach();
}
void Collider2D::OnDisable() {
    Detach();
}
void Collider2D::OnDestroy() {
    Detach();
}

void Collider2D::Attach() {
    if (m_live || !m_world) return;
    PhysicsWorld::Impl& im = m_world->GetImpl();
    m_live = true;
    if (RigidBody2D* rb = Owner()->GetComponentInParent<RigidBody2D>()) {
        // CreateFixtures reads the body's pose to place the shapes, so these calls come before it.
        rb->EnsureBody();
        rb->SyncFromTransform();
        m_attached = rb;
        rb->m_colliders.push_back(this);
    } else {
        Transform& t = GetTransform();
        const b2Transform pose = detail::WorldPose(t);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = pose.p;
        def.angle = pose.q.GetAngle();
        m_ownBody = im.world.CreateBody(&def);
        detail::BodySync sync;
        sync.body = m_ownBody;
        sync.transform = &t;
        sync.version = t.Version();
        sync.position = pose.p;
        sync.angle = def.angle;
        sync.collider = this;
        // The slot is kept so that Detach can remove the sync entry before destroying the body it
        // points to.
        m_ownSlot = im.AddSync(sync, false);
    }
    CreateFixtures();
}

void Collider2D::Detach() {
    if (!m_live) return;
    m_live = false;
    PhysicsWorld::Impl& im = m_world->GetImpl();
    {
        // The pairs are settled below, with the leave steps delivered while both colliders
        // still exist; Box2D's own end calls would come too late to be useful.
        SuppressEnds quiet(im);
        // Fixtures go while their body still exists; destroying the body first would leave
        // m_fixtures with dangling pointers.
        DestroyFixtures();
        if (m_ownBody) {
            im.RemoveSync(m_ownSlot);
            im.world.DestroyBody(m_ownBody);
            m_ownBody = nullptr;
        }
    }
    // Cleared only now, because DestroyFixtures needs m_attached to find the body and update its
    // mass.
    if (m_attached) {
        std::erase(m_attached->m_colliders, this);
        m_attached = nullptr;
    }
    im.DropPairs(*this);
}

void Collider2D::Rebuild() {
    if (!m_live) return;
    // Ends are queued, not settled: if the new shapes still overlap after the next step, the
    // pair has not changed and nothing is delivered.
    DestroyFixtures();
    CreateFixtures();
}

void Collider2D::CreateFixtures() {
    b2Body* body = m_attached ? m_attached->m_body : m_ownBody;
    if (!body) return;
    b2Transform toBody;
    toBody.SetIdentity();
    // Gives the collider's pose in the body's frame: with an unrotated body at (3, 0) and the
    // collider at (5, 1), the shift is (2, 1). A body of its own already sits at the collider's
    // pose, so identity is enough there.
    if (m_attached) toBody = b2MulT(body->GetTransform(), detail::WorldPose(GetTransform()));
    const Vec3 scale = GetTransform().LossyScale();
    m_builtScale = {scale.x, scale.y};
    detail::ShapeBuilder shapes(toBody);
    BuildShapes(shapes, m_builtScale);
    if (shapes.Dropped() > 0) {
        LogWarning("physics: collider on '" + Name() + "' has " + std::to_string(shapes.Dropped()) +
                   " degenerate piece(s), left out");
    }
    b2FixtureDef fd;
    fd.density = m_def.density;
    fd.friction = m_def.friction;
    fd.restitution = m_def.bounciness;
    fd.isSensor = m_def.isTrigger;
    // Lets code that holds only a fixture get back to its collider.
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    for (const b2CircleShape& s : shapes.Circles()) {
        // Box2D clones the shape in CreateFixture, so pointing into the local builder is enough.
        fd.shape = &s;
        m_fixtures.push_back(body->CreateFixture(&fd));
    }
    for (const b2PolygonShape& s : shapes.Polygons()) {
        fd.shape = &s;
        m_fixtures.push_back(body->CreateFixture(&fd));
    }
    // Box2D recalculates a body's mass as fixtures come and go, so the rigid body applies its own
    // mass handling after the last one.
    if (m_attached) m_attached->ApplyMass();
}

void Collider2D::DestroyFixtures() {
    b2Body* body = m_attached ? m_attached->m_body : m_ownBody;
    if (body) {
        for (b2Fixture* f : m_fixtures) body->DestroyFixture(f);
    }
    m_fixtures.clear();
    if (m_attached) m_attached->ApplyMass();
}

void Collider2D::SetOffset(Vec2 offset) {
    m_def.offset = offset;
    Rebuild();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    // An unchanged value returns early and spares the fixtures a rebuild.
    if (m_def.isTrigger == isTrigger) return;
    m_def.isTrigger = isTrigger;
    Rebuild();
}

void Collider2D::SetDensity(float density) {
    m_def.density = density;
    for (b2Fixture* f : m_fixtures) f->SetDensity(density);
    // Changing a fixture's density does not update the body's mass in Box2D, so that is done here.
    // A static body of its own needs no such update.
    if (m_attached) m_attached->ApplyMass();
}

void Collider2D::SetFriction(float friction) {
    m_def.friction = friction;
    for (b2Fixture* f : m_fixtures) f->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    m_def.bounciness = bounciness;
    for (b2Fixture* f : m_fixtures) f->SetRestitution(bounciness);
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    if (!IsSimulated()) return false;
    // Fixtures are tested at their bodies' current pose, so the sync has to run first.
    m_world->GetImpl().SyncTransformsToBodies();
    const b2Vec2 p = detail::ToB2(worldPoint);
    return std::any_of(m_fixtures.begin(), m_fixtures.end(),
                       [&p](const b2Fixture* f) { return f->TestPoint(p); });
}

}  // namespace engine
