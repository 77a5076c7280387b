#pragma once
/// The draw order: what the backend draws, back to front.
///
/// Renderers are drawn when they are enabled, their object is active in the hierarchy and not
/// being destroyed, and they have something to draw. They are ordered by sorting layer, then
/// sorting order, then sorting group (a group sorts as one unit at its own layer and order, and
/// its members sort inside it by their own layer and order), then hierarchy order (depth first,
/// parents before children, siblings in order, roots in creation order).

#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Camera;
class Renderer;

class RenderList {
  public:
    /// Every drawn renderer of the current engine, back to front.
    static std::vector<Renderer*> Build();
    /// The same, leaving out renderers whose bounds miss the camera's view for a window of
    /// `screenSize` pixels.
    static std::vector<Renderer*> Build(const Camera& camera, Vec2 screenSize);
};

}  // namespace engine
