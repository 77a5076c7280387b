#include "engine/physics/hinge_joint_2d.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/physics/rigid_body_2d.hpp"

namespace engine {

HingeJoint2D::HingeJoint2D(const HingeJoint2DDef& def)
    : m_connectedBody(def.connectedBody),
      m_anchor(def.anchor),
      m_connectedAnchor(def.connectedAnchor),
      m_autoConfigure(def.autoConfigureConnectedAnchor),
      m_enableCollision(def.enableCollision) {}

HingeJoint2D::~HingeJoint2D() {
    Unregister();
}

void HingeJoint2D::Awake() {
    m_world = &PhysicsWorld::Get();
    RigidBody2D* rb = GetComponent<RigidBody2D>();
    // A hinge needs a body to hold; give the object one, as a dynamic body.
    if (!rb) rb = Owner()->AddComponent<RigidBody2D>();
    m_body = rb;
}

void HingeJoint2D::OnEnable() {
    CreateJoint();
}
void HingeJoint2D::OnDisable() {
    DestroyJoint();
}
void HingeJoint2D::OnDestroy() {
    DestroyJoint();
}

void HingeJoint2D::CreateJoint() {
    if (m_joint || !m_world || !IsActiveAndEnabled()) return;
    RigidBody2D* rb = m_body.Get();
    if (!rb) m_body = rb = GetComponent<RigidBody2D>();
    if (!rb) return;
    PhysicsWorld::Impl& im = m_world->GetImpl();
    // The transform may have been written since the last step: pin where things are now.
    b2Body* own = rb->EnsureBody();
    rb->SyncFromTransform();
    RigidBody2D* other = m_connectedBody.Get();
    if (other == rb) other = nullptr;
    b2Body* base = im.Ground();
    if (other) {
        base = other->EnsureBody();
        other->SyncFromTransform();
    }
    const Vec2 anchorWorld = AnchorWorld();
    if (m_autoConfigure) {
        m_connectedAnchor =
            other ? other->GetTransform().InverseTransformPoint(anchorWorld).xy() : anchorWorld;
    }
    const Vec2 pinWorld =
        other ? other->GetTransform().TransformPoint(m_connectedAnchor).xy() : m_connectedAnchor;

    // Body A is the base (world or connected body) so that the joint angle is this body's turn.
    b2RevoluteJointDef def;
    def.bodyA = base;
    def.bodyB = own;
    def.localAnchorA = base->GetLocalPoint(detail::ToB2(pinWorld));
    def.localAnchorB = own->GetLocalPoint(detail::ToB2(anchorWorld));
    def.referenceAngle = own->GetAngle() - base->GetAngle();
    def.collideConnected = m_enableCollision;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    m_joint = static_cast<b2RevoluteJoint*>(im.world.CreateJoint(&def));

    rb->m_joints.push_back(this);
    m_registeredBody = rb;
    if (other) {
        other->m_joints.push_back(this);
        m_registeredConnected = other;
    }
}

void HingeJoint2D::DestroyJoint() {
    if (m_joint) {
        // Box2D wakes both bodies: a freed plank starts falling in the next step.
        m_world->GetImpl().world.DestroyJoint(m_joint);
        m_joint = nullptr;
    }
    Unregister();
}

void HingeJoint2D::Unregister() {
    if (m_registeredBody) std::erase(m_registeredBody->m_joints, this);
    if (m_registeredConnected) std::erase(m_registeredConnected->m_joints, this);
    m_registeredBody = nullptr;
    m_registeredConnected = nullptr;
}

void HingeJoint2D::Rebuild() {
    if (!m_joint) return;
    DestroyJoint();
    CreateJoint();
}

void HingeJoint2D::OnBodyGone(RigidBody2D& body) {
    const bool wasPinned = m_joint != nullptr;
    if (&body == m_registeredConnected && !m_autoConfigure) {
        // Keep the pin where it is, as a world point.
        m_connectedAnchor = body.GetTransform().TransformPoint(m_connectedAnchor).xy();
    }
    DestroyJoint();
    if (&body == m_body.Get()) {
        m_body = nullptr;  // nothing left to hold until the object gets a body again
        return;
    }
    if (&body == m_connectedBody.Get()) {
        m_connectedBody = nullptr;
        if (wasPinned) CreateJoint();  // now pinned to the world
    }
}

void HingeJoint2D::SetAnchor(Vec2 anchor) {
    m_anchor = anchor;
    Rebuild();
}

void HingeJoint2D::SetConnectedAnchor(Vec2 connectedAnchor) {
    m_connectedAnchor = connectedAnchor;
    m_autoConfigure = false;
    Rebuild();
}

void HingeJoint2D::SetConnectedBody(RigidBody2D* body) {
    m_connectedBody = body;
    Rebuild();
}

void HingeJoint2D::SetEnableCollision(bool enableCollision) {
    m_enableCollision = enableCollision;
    Rebuild();
}

Vec2 HingeJoint2D::AnchorWorld() const {
    return GetTransform().TransformPoint({m_anchor.x, m_anchor.y, 0}).xy();
}

Vec2 HingeJoint2D::ConnectedAnchorWorld() const {
    if (m_joint) return detail::FromB2(m_joint->GetAnchorA());
    if (RigidBody2D* other = m_connectedBody.Get()) {
        return other->GetTransform().TransformPoint(m_connectedAnchor).xy();
    }
    return m_connectedAnchor;
}

float HingeJoint2D::JointAngle() const {
    return m_joint ? m_joint->GetJointAngle() * kRad2Deg : 0;
}
float HingeJoint2D::JointSpeed() const {
    return m_joint ? m_joint->GetJointSpeed() * kRad2Deg : 0;
}

}  // namespace engine
