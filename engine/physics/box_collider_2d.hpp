#pragma once
/// An axis-aligned box in its object's frame (turned and scaled with the object).

#include "engine/physics/collider_2d.hpp"

namespace engine {

struct BoxCollider2DDef {
    /// Width and height, world units before scaling.
    Vec2 size{1, 1};
    /// Offset, trigger, density, friction and bounciness, as every collider has them.
    Collider2DDef collider{};
};

class BoxCollider2D : public Collider2D {
  public:
    BoxCollider2D() : BoxCollider2D(BoxCollider2DDef{}) {}
    explicit BoxCollider2D(const BoxCollider2DDef& def)
        : Collider2D(def.collider), m_size(def.size) {}

    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size);

  protected:
    void BuildShapes(detail::ShapeBuilder& builder, Vec2 scale) const override;

  private:
    Vec2 m_size;
};

}  // namespace engine
