#pragma once
/// An orthographic camera looking down the world's -z axis from its object's transform: the
/// transform's position is the centre of the view and its rotation about z turns the view.
///
/// Screen points are in pixels with the origin at the window's top-left corner, x to the right
/// and y down; z carries the distance along the view axis (world z minus the camera's z).

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    /// Half the view's height in world units; the width follows the window's aspect ratio.
    float orthographicSize = 5;
    /// Colour the backend clears the window with before drawing.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    /// Main() picks the first active, enabled camera with this flag.
    bool isMainCamera = true;

    /// The first active and enabled camera marked isMainCamera, in creation order; null if none.
    static Camera* Main();

    /// Screen pixel (top-left origin) to world point, for a window of `screenSize` pixels.
    Vec3 ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const;
    /// World point to screen pixel (top-left origin) for a window of `screenSize` pixels.
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    /// The same against the current window (Screen::Size()).
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

    /// Half the view's width in world units for a window of `screenSize` pixels.
    float HalfWidth(Vec2 screenSize) const;
    /// The view's corners in world units (bottom-left, bottom-right, top-right, top-left).
    std::array<Vec2, 4> ViewCorners(Vec2 screenSize) const;
    /// Axis-aligned box around the (possibly turned) view, for culling.
    Rect ViewBounds(Vec2 screenSize) const;
};

}  // namespace engine
