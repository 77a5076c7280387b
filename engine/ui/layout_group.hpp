#pragma once
/// Base of the components that place their children (lists, rows, grids). A layout group
/// rewrites the anchors, size and anchored position of each active child that has a
/// RectTransform, in sibling order, so that re-ordering children re-orders what is shown.
///
/// Layout runs for every group of the current engine at the start of the pointer routing and
/// before drawing (see UIRouting); ApplyAll() runs it at once, for code that reads positions
/// right after changing a list.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/text.hpp"

namespace engine {

class RectTransform;

/// Space kept free inside a group's rectangle, canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
  public:
    RectOffset padding;
    /// Where the children sit when they take less room than the group has.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Places the children now.
    virtual void Apply() = 0;
    /// The size the group needs for its children, canvas units.
    virtual Vec2 PreferredSize() const = 0;

    /// Sizes (ContentSizeFitter, deepest first) and then places (groups, outermost first)
    /// everything under the current engine's root canvases.
    static void ApplyAll();

  protected:
    /// Active children with a RectTransform, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    /// Puts `child` at (x, y) from this group's top-left corner with size (w, h); `ownRect` is
    /// the group's rectangle in its own frame.
    static void Place(RectTransform* child, const Rect& ownRect, float x, float y, float w,
                      float h);
    /// Offset of a block of `used` units inside `free` units for the alignment along an axis
    /// (0 horizontal: left, centre, right; 1 vertical: upper, middle, lower).
    float AlignOffset(int axis, float free, float used) const;
};

}  // namespace engine
