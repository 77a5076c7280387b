/*
 * Works out where a sprite is drawn and manages its material. The geometry is built in steps:
 * DrawSize gives the extent, LocalRect places it around the pivot, WorldCorners carries it through
 * the transform, and WorldBounds boxes the corners for culling. The material is one pointer plus a
 * flag telling whether it is this renderer's own copy.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"

namespace engine {

Vec2 SpriteRenderer::DrawSize() const {
    if (drawMode == SpriteDrawMode::Sliced) return size;
    return sprite ? sprite->size : Vec2{0, 0};
}

Rect SpriteRenderer::LocalRect() const {
    const Vec2 s = DrawSize();
    const Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    // With width 2 and pivot x 0.25, left is -0.5 and the rectangle spans -0.5 to 1.5. Flipped,
    // left becomes -(2 - 0.5) = -1.5 and it spans -1.5 to 0.5.
    float left = -pivot.x * s.x;
    float bottom = -pivot.y * s.y;
    // A mirrored sprite turns about its pivot, so the rectangle swaps sides around the origin.
    if (flipX) left = -(s.x + left);
    if (flipY) bottom = -(s.y + bottom);
    return {left, bottom, s.x, s.y};
}

std::array<Vec2, 4> SpriteRenderer::WorldCorners() const {
    const Rect r = LocalRect();
    float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
    // LocalRect has moved the box but still lists its edges low to high; the swap keeps index 0 on
    // the art's own bottom-left corner.
    if (flipX) std::swap(x0, x1);
    if (flipY) std::swap(y0, y1);
    const Transform& t = GetTransform();
    return {t.TransformPoint({x0, y0, 0}).xy(), t.TransformPoint({x1, y0, 0}).xy(),
            t.TransformPoint({x1, y1, 0}).xy(), t.TransformPoint({x0, y1, 0}).xy()};
}

Rect SpriteRenderer::WorldBounds() const {
    const auto corners = WorldCorners();
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    // Rotation or negative scale can make any corner the extreme one, so all four are compared.
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::SetSharedMaterial(MaterialPtr material) {
    m_material = std::move(material);
    // Without this the next GetMaterial would hand out the shared material for editing instead of
    // cloning it.
    m_ownMaterial = false;
}

Material& SpriteRenderer::GetMaterial() {
    // Later calls return the same copy, so earlier changes to it are kept.
    if (!m_ownMaterial) {
        m_material = m_material ? m_material->Clone() : std::make_shared<Material>();
        m_ownMaterial = true;
    }
    return *m_material;
}

}  // namespace engine
