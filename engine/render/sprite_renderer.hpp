#pragma once
/// Draws a sprite at its object's transform: tinted by a colour, optionally mirrored, either at
/// the sprite's own size or nine-sliced to a given size, with a material whose float properties
/// the backend's effect reads (for example a dissolve amount).

#include <array>

#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

enum class SpriteDrawMode {
    /// The sprite at its own size (times the transform's scale).
    Simple,
    /// Nine-sliced to `size`: the borders keep their size, the middle stretches.
    Sliced,
};

class SpriteRenderer : public Renderer {
  public:
    /// What to draw; none draws nothing.
    SpritePtr sprite;
    /// Multiplied with the art; alpha 0 is invisible but still in the draw list.
    Color color = Color::White();
    /// Mirror about the object's origin (the sprite's pivot).
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// Drawn size in local world units when sliced; ignored when simple.
    Vec2 size{1, 1};

    /// Size of the drawn rectangle in local units (before the transform's scale).
    Vec2 DrawSize() const;
    /// The drawn rectangle in the object's local frame (the pivot at the origin, flips applied).
    Rect LocalRect() const;
    /// The drawn rectangle's corners in world units: bottom-left, bottom-right, top-right,
    /// top-left of the art (so a flipped sprite's "bottom-left" lies on the other side).
    std::array<Vec2, 4> WorldCorners() const;

    bool HasContent() const override { return sprite != nullptr; }
    Rect WorldBounds() const override;

    /// The material shared with other renderers (null: the plain sprite effect).
    const MaterialPtr& SharedMaterial() const { return m_material; }
    /// Shares `material`; drops this renderer's own copy, if any.
    void SetSharedMaterial(MaterialPtr material);
    /// This renderer's own material. The first call makes a private copy of the shared one (or
    /// a plain "Sprite" material when there is none), so changes do not reach other renderers.
    Material& GetMaterial();
    bool HasOwnMaterial() const { return m_ownMaterial; }
    /// The material to draw with: the own copy, else the shared one; may be null.
    const MaterialPtr& DrawMaterial() const { return m_material; }

  private:
    MaterialPtr m_material;
    bool m_ownMaterial = false;
};

}  // namespace engine
