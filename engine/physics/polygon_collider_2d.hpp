#pragma once
/// A polygon given by its outline in the object's frame: any simple polygon (convex or not, in
/// either winding). Convex outlines of up to 8 points make one shape; others are cut into
/// triangles. Degenerate pieces (thinner than about 5 mm) are dropped with a warning.

#include <vector>

#include "engine/physics/collider_2d.hpp"

namespace engine {

struct PolygonCollider2DDef {
    /// Outline, world units before scaling. Fewer than 3 usable points make no shape.
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    /// Offset, trigger, density, friction and bounciness, as every collider has them.
    Collider2DDef collider{};
};

class PolygonCollider2D : public Collider2D {
  public:
    PolygonCollider2D() : PolygonCollider2D(PolygonCollider2DDef{}) {}
    explicit PolygonCollider2D(const PolygonCollider2DDef& def)
        : Collider2D(def.collider), m_points(def.points) {}

    const std::vector<Vec2>& Points() const { return m_points; }
    void SetPoints(std::vector<Vec2> points);

  protected:
    void BuildShapes(detail::ShapeBuilder& builder, Vec2 scale) const override;

  private:
    std::vector<Vec2> m_points;
};

}  // namespace engine
