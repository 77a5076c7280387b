#pragma once
/// The rectangle of a widget, placed inside its parent's rectangle (the parent's RectTransform,
/// or the canvas area when the parent is a root canvas).
///
/// All values are in canvas units in the parent's frame:
///  - anchorMin / anchorMax: fractions of the parent rectangle (0,0 bottom-left, 1,1 top-right);
///    equal anchors pin the widget to a point, different ones stretch it with the parent;
///  - pivot: the fraction of the widget's own rectangle that its position refers to;
///  - anchored position: the pivot's offset from the anchor reference point (the anchor point,
///    or the pivot-weighted point between stretched anchors);
///  - sizeDelta: the size (pinned anchors) or how much bigger than the anchor span (stretched).
///
/// The anchored position and the object's Transform local position are kept as one: moving the
/// Transform (a tween on the world position, re-parenting) changes the anchored position, and a
/// new parent size moves the Transform so that the anchored position stays. The two are brought
/// together whenever a rectangle or position is asked for, and every frame before drawing.

#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Canvas;

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    /// Anchors both at `anchor`.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Stretches over the whole parent with these margins (left-bottom, right-top), in canvas
    /// units: offsetMin is the lower-left corner's offset from its anchor, offsetMax the
    /// upper-right one's.
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    /// Sets sizeDelta so that the rectangle gets this size with the current anchors.
    void SetSize(Vec2 size);

    /// The rectangle in the widget's own frame (the pivot at the origin), canvas units.
    Rect LocalRect() const;
    Vec2 Size() const {
        const Rect r = LocalRect();
        return {r.width, r.height};
    }
    /// The parent's rectangle in the parent's frame (empty when there is no parent rectangle).
    Rect ParentRect() const;
    /// The rectangle relative to the root canvas, canvas units (the canvas's bottom-left corner
    /// is its -width/2, -height/2). Rotated widgets give their bounding box.
    Rect CanvasRect() const;
    /// The widget's own bottom-left, top-left, top-right and bottom-right corners in UI space
    /// (pixels from the window's bottom-left corner, y up).
    std::array<Vec2, 4> WorldCorners() const;
    /// The same corners as screen points (top-left origin, y down).
    std::array<Vec2, 4> ScreenCorners() const;
    /// Bounding box of the corners in screen pixels (x, y is its top-left corner).
    Rect ScreenRect() const;
    Vec2 ScreenCenter() const { return ScreenRect().Center(); }
    /// True when the screen point lies inside the (possibly rotated or scaled) rectangle.
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    /// Screen point to this widget's local frame (canvas units, pivot at the origin).
    Vec2 ScreenToLocal(Vec2 screenPoint) const;

    /// The nearest canvas at or above this object, or nullptr when it is under none.
    Canvas* GetCanvas() const;

    /// Brings the Transform and the anchored position together, parents first.
    void SyncWithParents() const;

    // For layout passes that walk the tree from the canvas down and so already know the
    // parent's rectangle (in the parent's frame): the same as above without looking it up.
    Rect LocalRectIn(const Rect& parentRect) const;
    void SyncIn(const Rect& parentRect) const;
    Vec2 AnchoredPositionIn(const Rect& parentRect) const;
    void SetAnchoredPositionIn(Vec2 position, const Rect& parentRect);

  private:
    void Sync() const;
    bool DrivenByCanvas() const;
    Vec2 AnchorReference(const Rect& parent) const;

    mutable Vec2 m_anchoredPosition{};
    mutable Vec2 m_lastLocal{};
    mutable bool m_synced = false;
};

/// A new object with a RectTransform, under `parent` (the usual way to make a widget).
RectTransform* CreateUiObject(std::string name, SceneObject* parent);

}  // namespace engine
