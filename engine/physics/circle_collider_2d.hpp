#pragma once
/// A circle in its object's frame; its radius scales with the larger of |scale.x| and |scale.y|.

#include "engine/physics/collider_2d.hpp"

namespace engine {

struct CircleCollider2DDef {
    /// World units before scaling.
    float radius = 0.5f;
    /// Offset, trigger, density, friction and bounciness, as every collider has them.
    Collider2DDef collider{};
};

class CircleCollider2D : public Collider2D {
  public:
    CircleCollider2D() : CircleCollider2D(CircleCollider2DDef{}) {}
    explicit CircleCollider2D(const CircleCollider2DDef& def)
        : Collider2D(def.collider), m_radius(def.radius) {}

    float Radius() const { return m_radius; }
    void SetRadius(float radius);

  protected:
    void BuildShapes(detail::ShapeBuilder& builder, Vec2 scale) const override;

  private:
    float m_radius;
};

}  // namespace engine
