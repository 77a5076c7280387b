/*
 * Feeds a polygon outline to the shape builder in the collider's scaled frame; a new outline takes
 * effect through a full rebuild.
 */
#include "engine/physics/polygon_collider_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world_impl.hpp"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    m_points = std::move(points);
    Rebuild();
}

void PolygonCollider2D::BuildShapes(detail::ShapeBuilder& builder, Vec2 scale) const {
    std::vector<Vec2> pts;
    pts.reserve(m_points.size());
    // Offset comes before scale: x 1 with offset 1 and scale 2 gives 4.
    for (Vec2 p : m_points) pts.push_back(Mul(p + Offset(), scale));
    builder.AddPolygon(pts);
}

}  // namespace engine
