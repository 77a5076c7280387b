#include "engine/backend/sdl/letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::For(Vec2 reference, Vec2 output, Vec2 window) {
    Letterbox l;
    l.reference = {std::max(reference.x, 1.0f), std::max(reference.y, 1.0f)};
    l.output = {std::max(output.x, 1.0f), std::max(output.y, 1.0f)};
    l.window = {std::max(window.x, 1.0f), std::max(window.y, 1.0f)};
    return l;
}

float Letterbox::Scale() const {
    return std::min(output.x / reference.x, output.y / reference.y);
}

Rect Letterbox::Viewport() const {
    const float s = Scale();
    // Whole pixels, so that the bars and the drawn area never share a blended column.
    const float w = std::round(reference.x * s);
    const float h = std::round(reference.y * s);
    return {std::floor((output.x - w) / 2), std::floor((output.y - h) / 2), w, h};
}

Vec2 Letterbox::WindowToScreen(Vec2 windowPoint) const {
    // Points to physical pixels (HiDPI), then into the viewport, then down to reference pixels.
    const Vec2 px{windowPoint.x * output.x / window.x, windowPoint.y * output.y / window.y};
    const Rect vp = Viewport();
    const float s = Scale();
    return {(px.x - vp.x) / s, (px.y - vp.y) / s};
}

}  // namespace engine
