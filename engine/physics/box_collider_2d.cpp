/*
 * Supplies the box geometry for a collider and rebuilds it when the size changes.
 */
#include "engine/physics/box_collider_2d.hpp"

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

void BoxCollider2D::SetSize(Vec2 size) {
    m_size = size;
    Rebuild();
}

void BoxCollider2D::BuildShapes(detail::ShapeBuilder& builder, Vec2 scale) const {
    // A scale of (-2, 1) turns offset (0.5, 0) into (-1, 0), but a unit box stays positive at 2 by
    // 1.
    builder.AddBox(Mul(Offset(), scale), Abs(Mul(m_size, scale)));
}

}  // namespace engine
