#include "engine/core/transform.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/scene_object.hpp"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
    m_localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(Quat q) {
    m_localRotation = q;
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    m_localScale = s;
    Touch();
}

// The world placement is the parent's affine map applied to this transform's own
// (translate * rotate * scale). Points and vectors go through that map exactly. A single
// rotation and scale can only describe it while no parent up the chain scales unevenly under a
// turned child; where it does, the rotation follows the image of the local x axis and the scale
// keeps the axis lengths and drops the shear.

namespace {

float Dot2(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y; }
float Cross2(Vec3 a, Vec3 b) { return a.x * b.y - a.y * b.x; }
float Length2(Vec3 a) { return std::sqrt(Dot2(a, a)); }
float SignOf(float v) { return v < 0 ? -1.0f : 1.0f; }

// True when the xy part of a map with these columns is a turn times one positive scale: then a
// child's rotation and scale compose with it exactly as quaternion and per-axis products.
bool IsTurnAndEvenScale(Vec3 ax, Vec3 ay) {
    const float lx = Length2(ax), ly = Length2(ay);
    if (lx == 0.0f || ly == 0.0f) return false;
    const float tol = 1e-5f * std::max(lx, ly);
    return std::fabs(lx - ly) <= tol && std::fabs(Dot2(ax, ay)) <= tol * std::max(lx, ly) &&
           Cross2(ax, ay) > 0.0f;
}

float DivOrZero(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

Vec3 Transform::LocalLinear(Vec3 v) const {
    return m_localRotation.Rotate(Vec3::Scale(m_localScale, v));
}

Vec3 Transform::InverseLocalLinear(Vec3 v) const {
    const Vec3 r = m_localRotation.Inverse().Rotate(v);
    return {DivOrZero(r.x, m_localScale.x), DivOrZero(r.y, m_localScale.y),
            DivOrZero(r.z, m_localScale.z)};
}

void Transform::InvalidateWorld() {
    if (!m_worldValid) return;
    m_worldValid = false;
    for (Transform* c : m_children) c->InvalidateWorld();
}

const Transform::WorldFrame& Transform::World() const {
    if (!m_worldValid) {
        m_world = ComputeWorld();
        m_worldValid = true;
    }
    return m_world;
}

Transform::WorldFrame Transform::ComputeWorld() const {
    WorldFrame f = m_parent ? m_parent->World() : WorldFrame{};
    const bool evenParent = IsTurnAndEvenScale(f.ax, f.ay);
    const Vec3 ax = f.Apply(LocalLinear({1, 0, 0}));
    const Vec3 ay = f.Apply(LocalLinear({0, 1, 0}));
    const Vec3 az = f.Apply(LocalLinear({0, 0, 1}));
    f.position = f.position + f.Apply(m_localPosition);
    f.turnsAboutZOnly = f.turnsAboutZOnly && m_localRotation.x == 0.0f && m_localRotation.y == 0.0f;
    if (evenParent || !f.turnsAboutZOnly || Length2(ax) == 0.0f) {
        f.rotation = f.rotation * m_localRotation;
        f.scale = Vec3::Scale(f.scale, m_localScale);
    } else {
        // A mirrored x keeps its sign in the scale, so the turn follows the unmirrored axis.
        const float signX = SignOf(f.scale.x) * SignOf(m_localScale.x);
        const float angle = std::atan2(signX * ax.y, signX * ax.x);
        f.rotation = Quat::AngleZ(angle * kRad2Deg);
        // The y scale is the part of the y column square to the turned x axis.
        const Vec3 yAxis{-std::sin(angle), std::cos(angle), 0};
        f.scale = {signX * Length2(ax), Dot2(ay, yAxis), az.z};
    }
    f.ax = ax;
    f.ay = ay;
    f.az = az;
    return f;
}

Vec3 Transform::Position() const { return World().position; }

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

Quat Transform::Rotation() const { return World().rotation; }

void Transform::SetRotation(Quat q) {
    if (!m_parent) {
        SetLocalRotation(q);
        return;
    }
    const WorldFrame pf = m_parent->World();
    const bool zOnly = pf.turnsAboutZOnly && q.x == 0.0f && q.y == 0.0f;
    if (!zOnly || IsTurnAndEvenScale(pf.ax, pf.ay)) {
        SetLocalRotation(pf.rotation.Inverse() * q);
        return;
    }
    // Turn the local x axis so that its world image points along the asked rotation (the
    // inverse of how ComputeWorld reads the rotation back).
    const float angle = q.AngleZDeg() * kDeg2Rad;
    const Vec3 want = Vec3{std::cos(angle), std::sin(angle), 0} * SignOf(pf.scale.x);
    const Vec3 local = m_parent->InverseTransformVector(want);
    SetLocalRotation(Quat::AngleZ(std::atan2(local.y, local.x) * kRad2Deg));
}

Vec3 Transform::LossyScale() const { return World().scale; }

Vec3 Transform::TransformPoint(Vec3 local) const {
    const WorldFrame& f = World();
    return f.position + f.Apply(local);
}

Vec3 Transform::TransformVector(Vec3 local) const { return World().Apply(local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    return InverseLocalLinear(inParent - m_localPosition);
}

Vec3 Transform::InverseTransformVector(Vec3 world) const {
    const Vec3 inParent = m_parent ? m_parent->InverseTransformVector(world) : world;
    return InverseLocalLinear(inParent);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    assert(parent != this && "a transform cannot be its own parent");
    if (parent == m_parent) return;
    assert(!(parent && parent->IsChildOf(this)) && "re-parenting under a descendant makes a cycle");
    const WorldFrame before = World();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    m_parent = parent;
    StructureChanged();
    InvalidateWorld();
    if (m_parent) m_parent->m_children.push_back(this);
    if (worldPositionStays) {
        const WorldFrame pf = m_parent ? m_parent->World() : WorldFrame{};
        const bool zOnly = pf.turnsAboutZOnly && before.turnsAboutZOnly;
        if (!zOnly || IsTurnAndEvenScale(pf.ax, pf.ay)) {
            const Vec3 ps = pf.scale;
            m_localScale = {DivOrZero(before.scale.x, ps.x), DivOrZero(before.scale.y, ps.y),
                            DivOrZero(before.scale.z, ps.z)};
            SetRotation(before.rotation);
        } else {
            // Bring the world axes into the new parent's frame and read a turn and a scale off
            // them, keeping the sign of the x scale; exact unless the result must shear.
            const Vec3 cx = m_parent->InverseTransformVector(before.ax);
            const Vec3 cy = m_parent->InverseTransformVector(before.ay);
            const Vec3 cz = m_parent->InverseTransformVector(before.az);
            const float sign = SignOf(m_localScale.x);
            const float angle = std::atan2(sign * cx.y, sign * cx.x);
            const Vec3 yAxis{-std::sin(angle), std::cos(angle), 0};
            m_localRotation = Quat::AngleZ(angle * kRad2Deg);
            m_localScale = {sign * Length2(cx), Dot2(cy, yAxis), cz.z};
        }
        SetPosition(before.position);
    }
    Touch();
    m_owner->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return m_owner->RootIndex();
    const auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    s.erase(std::find(s.begin(), s.end(), this));
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(s.size())));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
    StructureChanged();
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : m_children) {
        if (c->m_owner->Name() == name) return c;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == ancestor) return true;
    }
    return false;
}

std::uint64_t Transform::Version() const {
    std::uint64_t v = m_version;
    for (const Transform* t = m_parent; t; t = t->m_parent) v += t->m_version;
    return v;
}

}  // namespace engine
