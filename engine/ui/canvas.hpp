#pragma once
/// A canvas: the root of a tree of widgets. Its reference resolution (1080 x 1920, portrait) is
/// scaled to fit the window with the smaller of the two axis scales, so the whole reference area
/// is always visible.
///
/// Units: widgets are laid out in canvas units (reference pixels), y up. A root canvas owns its
/// own transform: it places itself so that one canvas unit is ScaleFactor() pixels and the world
/// positions of the objects under it are pixels from the window's bottom-left corner, y up (UI
/// space), in both render modes. Screen points (top-left origin, y down; see screen.hpp) convert
/// with ScreenToUiSpace / UiSpaceToScreen. The render mode only says who draws the canvas: on
/// top of everything (overlay) or in the camera's pass among the sprites, by sorting layer and
/// order.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

/// Screen point (top-left origin, y down) to UI space (bottom-left origin, y up), in pixels.
Vec2 ScreenToUiSpace(Vec2 screen);
/// UI space to a screen point.
Vec2 UiSpaceToScreen(Vec2 ui);

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

/// How the reference area meets a window of another shape.
enum class CanvasScaleMode {
    /// The canvas is exactly the reference area, centred; the rest of the window is bars.
    Letterbox,
    /// The canvas grows along the longer axis to cover the whole window; stretched widgets
    /// reach the window's edges.
    Expand,
};

class Canvas : public Component {
  public:
    Canvas();
    ~Canvas() override;

    /// Every canvas that exists, in creation order (layout and drawing walk these instead of
    /// the whole scene). With two engines alive at once it holds the canvases of both.
    static const std::vector<Canvas*>& All();

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    CanvasScaleMode scaleMode = CanvasScaleMode::Letterbox;
    /// Size of the layout in canvas units.
    Vec2 referenceResolution{1080, 1920};
    /// Among root canvases of the same render mode, higher draws on top and is hit first.
    int sortingOrder = 0;
    /// Camera mode: the sprites' sorting layer the canvas is drawn in.
    std::string sortingLayerName = "Default";
    /// A canvas inside another one takes its own sortingOrder for its subtree only when set.
    bool overrideSorting = false;

    /// True when no canvas sits above this one.
    bool IsRootCanvas() const;
    /// The root canvas of this canvas's tree (itself when it is a root).
    Canvas* RootCanvas();

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas area in canvas units (the reference resolution, or more along one axis in
    /// Expand mode).
    Vec2 Size() const;
    /// The canvas area in its own local frame: centred on the origin, canvas units.
    Rect LocalRect() const;
    /// The canvas area in screen pixels (top-left origin; x, y is the top-left corner).
    Rect ScreenRect() const;
    /// The sort order that applies to widgets right under this canvas.
    int EffectiveSortingOrder();

    /// Places a root canvas's transform for the current window size. Layout queries call it;
    /// it writes the transform only when something changed.
    void Refresh();
};

}  // namespace engine
