#pragma once
/// Finds the widgets under a screen point, in the order they are drawn. Draw order: camera
/// canvases before overlay canvases; then by canvas sort order; then the hierarchy, depth first,
/// each object before its children and later siblings over earlier ones.
///
/// Building the list walks each root canvas once from the top, bringing every widget's
/// Transform and anchored position together on the way, so the items' rectangles, clips and
/// fades are those of this moment.

#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Canvas;
class Graphic;
class PointerHandler;
class RectTransform;
class SceneObject;

class UiRaycaster {
  public:
    struct Item {
        Graphic* graphic;
        /// The root canvas it is drawn on.
        Canvas* canvas;
        RectTransform* rect;
        /// The graphic's rectangle in its own frame (canvas units, pivot at the origin).
        Rect localRect;
        /// Screen rectangle (pixels, top-left origin) it is clipped to, if any.
        std::optional<Rect> clip;
        /// Product of the canvas groups' alphas above it.
        float groupAlpha;
        /// False when a canvas group above lets the pointer through.
        bool blocksRaycasts;
    };
    /// Every enabled graphic with a RectTransform on an active object under an active root
    /// canvas, back to front.
    static std::vector<Item> DrawList();
    /// The raycast targets under the point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
    /// The topmost raycast target under the point, or nullptr.
    static Graphic* Raycast(Vec2 screenPoint);

    enum class HandlerKind { Click, Drag, Scroll };
    /// The nearest enabled handler of that kind at or above `object`.
    static PointerHandler* FindHandler(SceneObject* object, HandlerKind kind);
};

}  // namespace engine
