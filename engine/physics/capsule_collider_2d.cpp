/*
 * Supplies the capsule geometry for a collider and rebuilds it when size or direction changes.
 */
#include "engine/physics/capsule_collider_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world_impl.hpp"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vec2 Abs(Vec2 a) {
    return {std::fabs(a.x), std::fabs(a.y)};
}
}  // namespace

void CapsuleCollider2D::SetSize(Vec2 size) {
    m_size = size;
    Rebuild();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    m_direction = direction;
    Rebuild();
}

void CapsuleCollider2D::BuildShapes(detail::ShapeBuilder& builder, Vec2 scale) const {
    // The offset keeps the scale's sign, so mirroring moves the centre across, while the size is
    // made positive. The direction is passed on unscaled.
    builder.AddCapsule(Mul(Offset(), scale), Abs(Mul(m_size, scale)), m_direction);
}

}  // namespace engine
