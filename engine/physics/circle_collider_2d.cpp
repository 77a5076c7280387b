/*
 * Supplies the circle geometry for a collider and rebuilds it when the radius changes.
 */
#include "engine/physics/circle_collider_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world_impl.hpp"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

void CircleCollider2D::SetRadius(float radius) {
    m_radius = radius;
    Rebuild();
}

void CircleCollider2D::BuildShapes(detail::ShapeBuilder& builder, Vec2 scale) const {
    // A circle cannot stretch, so one factor is used: scale (-3, 2) turns radius 0.5 into 1.5.
    const float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
    builder.AddCircle(Mul(Offset(), scale), std::fabs(m_radius) * s);
}

}  // namespace engine
