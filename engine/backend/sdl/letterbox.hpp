#pragma once
/// Where the portrait reference screen sits in a window: the largest rectangle of the reference
/// shape (1080 x 1920) that fits the renderer's output, centred, with bars on the other sides.
///
/// The game always sees the reference screen (Screen::Size() stays 1080 x 1920 while a window is
/// open), so the camera, the canvases, the pointer and scripts agree on one set of coordinates
/// whatever the window's size or pixel density. This is the one mapping between window pixels
/// and reference screen points; drawing and the pointer both go through it.

#include "engine/core/math.hpp"

namespace engine {

struct Letterbox {
    /// The reference screen, in reference pixels.
    Vec2 reference{1080, 1920};
    /// The renderer's output in physical pixels (HiDPI: larger than the window's size in points).
    Vec2 output{1080, 1920};
    /// The window's size as the window system reports pointer positions (points).
    Vec2 window{1080, 1920};

    /// Output pixels per reference pixel.
    float Scale() const;
    /// The drawn area in output pixels (x, y is its top-left corner).
    Rect Viewport() const;
    /// A pointer position in window points to a reference screen point (top-left origin, y
    /// down). Points on the bars map outside 0..reference.
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    /// A reference screen point to output pixels relative to the viewport's top-left corner.
    Vec2 ScreenToViewport(Vec2 screenPoint) const { return screenPoint * Scale(); }

    static Letterbox For(Vec2 reference, Vec2 output, Vec2 window);
};

}  // namespace engine
