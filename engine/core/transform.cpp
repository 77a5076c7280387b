#include "engine/core/transform.hpp"

#include <algorithm>
#include <cassert>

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

Vec3 Transform::Position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

Quat Transform::Rotation() const {
    return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(m_parent ? m_parent->Rotation().Inverse() * q : q);
}

Vec3 Transform::LossyScale() const {
    return m_parent ? Vec3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec3 own = Rotation().Rotate(Vec3::Scale(LossyScale(), local));
    return Position() + own;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 rel = Rotation().Inverse().Rotate(world - Position());
    const Vec3 s = LossyScale();
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(rel.x, s.x), div(rel.y, s.y), div(rel.z, s.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    assert(parent != this && "a transform cannot be its own parent");
    if (parent == m_parent) return;
    assert(!(parent && parent->IsChildOf(this)) && "re-parenting under a descendant makes a cycle");
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    m_parent = parent;
    if (m_parent) m_parent->m_children.push_back(this);
    if (worldPositionStays) {
        const Vec3 ps = m_parent ? m_parent->LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        SetRotation(worldRot);
        SetPosition(worldPos);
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
