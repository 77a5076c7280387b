#pragma once
/// A capsule: a box with round ends. `size` is the overall width and height (after scaling);
/// the round ends sit on the long axis given by `direction`. When the long side is not the
/// longer one the capsule is a circle of the shorter side's diameter.

#include "engine/physics/collider_2d.hpp"

namespace engine {

struct CapsuleCollider2DDef {
    /// Overall width and height, world units before scaling.
    Vec2 size{0.5f, 1.0f};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    /// Offset, trigger, density, friction and bounciness, as every collider has them.
    Collider2DDef collider{};
};

class CapsuleCollider2D : public Collider2D {
  public:
    CapsuleCollider2D() : CapsuleCollider2D(CapsuleCollider2DDef{}) {}
    explicit CapsuleCollider2D(const CapsuleCollider2DDef& def)
        : Collider2D(def.collider), m_size(def.size), m_direction(def.direction) {}

    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size);
    CapsuleDirection2D Direction() const { return m_direction; }
    void SetDirection(CapsuleDirection2D direction);

  protected:
    void BuildShapes(detail::ShapeBuilder& builder, Vec2 scale) const override;

  private:
    Vec2 m_size;
    CapsuleDirection2D m_direction;
};

}  // namespace engine
