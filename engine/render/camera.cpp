/*
 * Converts between window pixels and world points and keeps the list from which Main picks a
 * camera. ScreenToWorldPoint scales pixels to view units, turns them by the camera's z angle and
 * adds its position; WorldToScreenPoint undoes these steps in reverse. ViewCorners sends the
 * window's corners through the first, and ViewBounds boxes the result.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/screen.hpp"

namespace engine {
namespace {

// Every camera that exists, in creation order; Main() walks it instead of the whole scene.
std::vector<Camera*>& Cameras() {
    // A function-local static is built on first use, so a camera constructed during static
    // initialisation finds it ready.
    static std::vector<Camera*> cameras;
    return cameras;
}

Vec2 SafeSize(Vec2 s) {
    // At least one pixel each way, so a window of zero height does not divide by zero.
    return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}

}  // namespace

Camera::Camera() {
    Cameras().push_back(this);
}

Camera::~Camera() {
    std::erase(Cameras(), this);
}

Camera* Camera::Main() {
    for (Camera* c : Cameras()) {
        // Owner() is tested first because the last check dereferences it.
        if (c->Owner() && c->isMainCamera && c->IsActiveAndEnabled() &&
            !c->Owner()->IsDestroyPending()) {
            return c;
        }
    }
    return nullptr;
}

float Camera::HalfWidth(Vec2 screenSize) const {
    const Vec2 s = SafeSize(screenSize);
    return orthographicSize * s.x / s.y;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const {
    const Vec2 s = SafeSize(screenSize);
    // Pixels to view units: the window's centre is the view's centre, y flips to point up.
    const Vec3 view{(screen.x / s.x * 2 - 1) * HalfWidth(s),
                    (1 - screen.y / s.y * 2) * orthographicSize, 0};
    // In an 800 by 600 window with orthographicSize 5, pixel (800, 0) becomes view (6.67, 5), the
    // top-right corner.
    const Transform& t = GetTransform();
    const Vec3 origin = t.Position();
    const Vec3 world = origin + Quat::AngleZ(t.Rotation().AngleZDeg()).Rotate(view);
    return {world.x, world.y, origin.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const Vec2 s = SafeSize(screenSize);
    const Transform& t = GetTransform();
    const Vec3 origin = t.Position();
    const Vec3 offset{world.x - origin.x, world.y - origin.y, 0};
    // The opposite angle undoes the camera's turn; any tilt about x or y is ignored in both
    // directions.
    const Vec3 view = Quat::AngleZ(-t.Rotation().AngleZDeg()).Rotate(offset);
    return {(view.x / HalfWidth(s) + 1) / 2 * s.x, (1 - view.y / orthographicSize) / 2 * s.y,
            world.z - origin.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ScreenToWorldPoint(screen, Screen::Size());
}
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToScreenPoint(world, Screen::Size());
}

std::array<Vec2, 4> Camera::ViewCorners(Vec2 screenSize) const {
    const Vec2 s = SafeSize(screenSize);
    return {ScreenToWorldPoint({0, s.y, 0}, s).xy(), ScreenToWorldPoint({s.x, s.y, 0}, s).xy(),
            ScreenToWorldPoint({s.x, 0, 0}, s).xy(), ScreenToWorldPoint({0, 0, 0}, s).xy()};
}

Rect Camera::ViewBounds(Vec2 screenSize) const {
    const auto corners = ViewCorners(screenSize);
    // A square view of half size 5 turned by 45 degrees gets a box of half size about 7.07.
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
