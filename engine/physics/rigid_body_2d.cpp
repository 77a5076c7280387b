/*
 * Ties a component to one Box2D body, created on first demand from the stored definition. Setters
 * for lasting properties write the definition first and then the live body if there is one, so
 * values set early are picked up at creation; velocities and forces are not stored and do nothing
 * without a body. A sync record pairs the body with its transform, and the version in it tells
 * whether the transform was written since. Disabling and destruction silence Box2D's contact ends
 * and settle the colliders' trigger pairs by hand.
 */
#include "engine/physics/rigid_body_2d.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/hinge_joint_2d.hpp"
#include "engine/physics/physics_world_impl.hpp"

namespace engine {

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
}  // namespace

RigidBody2D::~RigidBody2D() = default;

void RigidBody2D::Awake() {
    EnsureBody();
    ClaimColliders();
}

b2Body* RigidBody2D::EnsureBody() {
    if (m_body) return m_body;
    // A collider or joint of the object may ask before this component's own Awake.
    if (!m_world) m_world = &PhysicsWorld::Get();
    PhysicsWorld::Impl& im = m_world->GetImpl();
    Transform& t = GetTransform();
    const b2Transform pose = detail::WorldPose(t);
    b2BodyDef def;
    def.type = ToB2(m_def.bodyType);
    def.position = pose.p;
    def.angle = pose.q.GetAngle();
    def.gravityScale = m_def.gravityScale;
    def.linearDamping = m_def.linearDamping;
    def.angularDamping = m_def.angularDamping;
    def.fixedRotation = m_def.freezeRotation;
    def.bullet = m_def.bullet;
    def.allowSleep = m_def.allowSleep;
    // A body made on demand for a disabled component starts disabled; OnEnable switches it on.
    def.enabled = IsActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    m_body = im.world.CreateBody(&def);
    detail::BodySync sync;
    sync.body = m_body;
    sync.transform = &t;
    // Version and pose are recorded together, so the first sync does not mistake the starting
    // placement for a teleport.
    sync.version = t.Version();
    sync.position = pose.p;
    sync.angle = def.angle;
    sync.rigidBody = this;
    m_slot = im.AddSync(sync, m_def.bodyType != RigidbodyType2D::Static);
    ApplyMass();
    return m_body;
}

void RigidBody2D::ClaimColliders() {
    // Colliders enabled before this body existed sit on bodies of their own (or a parent's).
    for (Collider2D* c : Owner()->GetComponentsInChildren<Collider2D>()) {
        if (!c->m_live || c->m_attached == this) continue;
        // The nearest rigid body up the hierarchy wins, so a child with its own body keeps its
        // colliders.
        if (c->Owner()->GetComponentInParent<RigidBody2D>() != this) continue;
        c->Detach();
        c->Attach();
    }
}

void RigidBody2D::OnEnable() {
    EnsureBody();
    // Syncing before enabling makes the body enter the broad phase where the transform is now, not
    // where it was when disabled.
    SyncFromTransform();
    if (!m_body->IsEnabled()) m_body->SetEnabled(true);
}

void RigidBody2D::OnDisable() {
    if (!m_body) return;
    PhysicsWorld::Impl& im = m_world->GetImpl();
    {
        // Disabling destroys the body's contacts. Their ends are not queued because DropPairs
        // below delivers the leaves at once.
        SuppressEnds quiet(im);
        m_body->SetEnabled(false);
    }
    // A copy, because leave handlers run inside the loop and may change the list.
    const std::vector<Collider2D*> colliders = m_colliders;
    for (Collider2D* c : colliders) im.DropPairs(*c);
}

void RigidBody2D::OnDestroy() {
    if (!m_body) return;
    PhysicsWorld::Impl& im = m_world->GetImpl();
    const std::vector<HingeJoint2D*> joints = m_joints;
    // Joints go first: DestroyBody would otherwise destroy any Box2D joint still attached while
    // its component lived on.
    for (HingeJoint2D* j : joints) j->OnBodyGone(*this);
    m_joints.clear();
    const std::vector<Collider2D*> colliders = m_colliders;
    for (Collider2D* c : colliders) c->Detach();
    {
        SuppressEnds quiet(im);
        im.RemoveSync(m_slot);
        im.world.DestroyBody(m_body);
        m_body = nullptr;
    }
    // Colliders that stay find another body (a parent's, or one of their own). This body no
    // longer counts: its destruction is pending.
    for (Collider2D* c : colliders) {
        if (c->IsActiveAndEnabled() && !c->Owner()->IsDestroyPending()) c->Attach();
    }
}

void RigidBody2D::SyncFromTransform() {
    if (!m_body || !m_slot.Valid()) return;
    PhysicsWorld::Impl& im = m_world->GetImpl();
    detail::BodySync& s = im.SyncAt(m_slot);
    const std::uint64_t v = s.transform->Version();
    if (v != s.version) im.SyncOne(s, v);
}

// Starts again from the fixtures' density each time, so repeated calls do not compound and a mass
// of 0 or less leaves the density result in place.
void RigidBody2D::ApplyMass() {
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    m_body->ResetMassData();
    if (m_def.mass <= 0) return;
    // Keep the shape of the mass distribution, scaled to the set mass.
    b2MassData md;
    m_body->GetMassData(&md);
    // Box2D gives inertia about the body origin, so the offset term is removed before scaling and
    // added back for the new mass. With mass 2, inertia 3 and the centre 1 m away, the central
    // part is 1; setting mass 4 doubles it to 2 and stores 2 + 4 = 6. Without mass from colliders
    // the factor is 0, which avoids a division by zero.
    const float offset = b2Dot(md.center, md.center);
    const float centralI = md.I - md.mass * offset;
    const float factor = md.mass > 0 ? m_def.mass / md.mass : 0.0f;
    md.I = centralI * factor + m_def.mass * offset;
    md.mass = m_def.mass;
    m_body->SetMassData(&md);
}

void RigidBody2D::SetBodyType(RigidbodyType2D type) {
    if (m_def.bodyType == type) return;
    m_def.bodyType = type;
    if (!m_body) return;
    // Box2D drops the body's contacts; their ends are queued, so trigger pairs that still
    // overlap after the next step do not change.
    m_body->SetType(ToB2(type));
    m_world->GetImpl().SetSyncMoving(m_slot, type != RigidbodyType2D::Static);
    // SetType recomputes mass from the fixtures, which discards a set mass.
    ApplyMass();
}

float RigidBody2D::Mass() const {
    if (m_body) return m_body->GetMass();
    return m_def.mass > 0 ? m_def.mass : 0.0f;
}

void RigidBody2D::SetMass(float mass) {
    m_def.mass = mass;
    ApplyMass();
}

// Removes the origin offset again: stored inertia 6 with mass 4 and the centre 1 m away gives 2.
float RigidBody2D::Inertia() const {
    if (!m_body) return 0;
    const b2Vec2 c = m_body->GetLocalCenter();
    return m_body->GetInertia() - m_body->GetMass() * b2Dot(c, c);
}

Vec2 RigidBody2D::WorldCenterOfMass() const {
    return m_body ? detail::FromB2(m_body->GetWorldCenter()) : GetTransform().Position().xy();
}

// Reads the body, so a transform written since the last sync does not show here yet.
Vec2 RigidBody2D::Position() const {
    return m_body ? detail::FromB2(m_body->GetPosition()) : GetTransform().Position().xy();
}

float RigidBody2D::Rotation() const {
    return m_body ? m_body->GetAngle() * kRad2Deg : GetTransform().Rotation().AngleZDeg();
}

Vec2 RigidBody2D::Velocity() const {
    return m_body ? detail::FromB2(m_body->GetLinearVelocity()) : Vec2{};
}

void RigidBody2D::SetVelocity(Vec2 velocity) {
    if (m_body) m_body->SetLinearVelocity(detail::ToB2(velocity));
}

float RigidBody2D::AngularVelocity() const {
    return m_body ? m_body->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    if (m_body) m_body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void RigidBody2D::SetGravityScale(float scale) {
    m_def.gravityScale = scale;
    if (m_body) {
        m_body->SetGravityScale(scale);
        // A sleeping body is not integrated and would ignore the new gravity until something woke
        // it.
        m_body->SetAwake(true);
    }
}

void RigidBody2D::SetLinearDamping(float damping) {
    m_def.linearDamping = damping;
    if (m_body) m_body->SetLinearDamping(damping);
}

void RigidBody2D::SetAngularDamping(float damping) {
    m_def.angularDamping = damping;
    if (m_body) m_body->SetAngularDamping(damping);
}

void RigidBody2D::SetFreezeRotation(bool freeze) {
    m_def.freezeRotation = freeze;
    if (m_body) {
        m_body->SetFixedRotation(freeze);
        // SetFixedRotation also resets the mass data, so a set mass has to be applied again.
        ApplyMass();
    }
}

// Over a 0.02 s step, a force of 10 changes momentum by 0.2, while an impulse of 10 changes it by
// 10 at once.
void RigidBody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!m_body) return;
    if (mode == ForceMode2D::Impulse)
        m_body->ApplyLinearImpulseToCenter(detail::ToB2(force), true);
    else
        m_body->ApplyForceToCenter(detail::ToB2(force), true);
}

void RigidBody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!m_body) return;
    if (mode == ForceMode2D::Impulse)
        m_body->ApplyAngularImpulse(torque, true);
    else
        m_body->ApplyTorque(torque, true);
}

bool RigidBody2D::IsAwake() const {
    return m_body && m_body->IsAwake();
}
void RigidBody2D::WakeUp() {
    if (m_body) m_body->SetAwake(true);
}
// Box2D also clears velocities and pending forces here, so waking the body does not resume its
// motion.
void RigidBody2D::Sleep() {
    if (m_body) m_body->SetAwake(false);
}
bool RigidBody2D::IsSimulated() const {
    return m_body && m_body->IsEnabled();
}

}  // namespace engine
