#pragma once
/// An axis-aligned box in its object's frame (turned and scaled with the object).

#include "engine/physics/collider_2d.hpp"

namespace engine {

struct BoxCollider2DDef {
    /// Width and height, world units before scaling.
    Vec2 size{1, 1};
    Vec2 offset{};
    bool isTrigger = false;
    float density = 1.0f;
    float friction = 0.4f;
    float bounciness = 0.0f;
};

class BoxCollider2D : public Collider2D {
  public:
    BoxCollider2D() : BoxCollider2D(BoxCollider2DDef{}) {}
    explicit BoxCollider2D(const BoxCollider2DDef& def)
        : Collider2D(CommonColliderDef(def)), m_size(def.size) {}

    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size);

  protected:
    void BuildShapes(detail::ShapeBuilder& builder, Vec2 scale) const override;

  private:
    Vec2 m_size;
};

}  // namespace engine
