#pragma once
/// Finds the widgets under a screen point, in the order they are drawn. Draw order: camera
/// canvases before overlay canvases; then by canvas sort order; then the hierarchy, depth first,
/// each object before its children and later siblings over earlier ones.

#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Canvas;
class Graphic;
class PointerHandler;
class SceneObject;

class UiRaycaster {
  public:
    struct Item {
        Graphic* graphic;
        Canvas* canvas;
    };
    /// Every enabled graphic on an active object under an active root canvas of the current
    /// engine, back to front.
    static std::vector<Item> DrawList();
    /// The raycast targets under the point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
    /// The topmost raycast target under the point, or nullptr.
    static Graphic* Raycast(Vec2 screenPoint);

    enum class HandlerKind { Click, Drag, Scroll };
    /// The nearest enabled handler of that kind at or above `object`, as its component.
    static PointerHandler* FindHandler(SceneObject* object, HandlerKind kind);
};

}  // namespace engine
