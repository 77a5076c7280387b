/*
 * Lines children up along one axis, 0 for a row and 1 for a column, with the same code for both.
 * PreferredSizeIn measures the children against a given rectangle: sizes and gaps add up along the
 * axis, and the largest size counts across it. Apply uses that total to align the line as a whole,
 * then advances a cursor from child to child.
 */
#include "engine/ui/linear_layout_group.hpp"

#include <algorithm>

#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {
float Along(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
Vec2 SizeOf(const Rect& r) {
    return {r.width, r.height};
}
}  // namespace

Vec2 LinearLayoutGroup::PreferredSize() const {
    const RectTransform* own = GetComponent<RectTransform>();
    return PreferredSizeIn(own ? own->LocalRect() : Rect{});
}

Vec2 LinearLayoutGroup::PreferredSizeIn(const Rect& ownRect) const {
    const auto children = LayoutChildren();
    float along = 0, across = 0;
    for (const RectTransform* c : children) {
        const Vec2 s = SizeOf(c->LocalRectIn(ownRect));
        along += Along(s, m_axis);
        across = std::max(across, Along(s, 1 - m_axis));
    }
    // Gaps lie only between children: three of 100 with a spacing of 10 take 320.
    if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
    const float padX = padding.left + padding.right, padY = padding.top + padding.bottom;
    return m_axis == 0 ? Vec2{along + padX, across + padY} : Vec2{across + padX, along + padY};
}

void LinearLayoutGroup::Apply() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const Rect ownRect = own->LocalRect();
    const Vec2 inner{ownRect.width - padding.left - padding.right,
                     ownRect.height - padding.top - padding.bottom};
    // PreferredSizeIn includes the padding, while inner does not, so it is taken off before the
    // two are compared.
    const Vec2 used =
        PreferredSizeIn(ownRect) - Vec2{padding.left + padding.right, padding.top + padding.bottom};
    float along = AlignOffset(m_axis, Along(inner, m_axis), Along(used, m_axis));
    for (RectTransform* c : LayoutChildren()) {
        // Measured before Place, which overwrites the child's anchors and size.
        const Vec2 s = SizeOf(c->LocalRectIn(ownRect));
        // The expansion works across the axis only; the length along it stays the child's own. An
        // expanded child fills the inner size, so its cross offset is 0.
        const float crossSize = childForceExpand ? Along(inner, 1 - m_axis) : Along(s, 1 - m_axis);
        const float cross = AlignOffset(1 - m_axis, Along(inner, 1 - m_axis), crossSize);
        if (m_axis == 0) {
            Place(c, ownRect, padding.left + along, padding.top + cross, s.x, crossSize);
        } else {
            Place(c, ownRect, padding.left + cross, padding.top + along, crossSize, s.y);
        }
        // The cursor excludes the leading padding, which is added at each Place call.
        along += Along(s, m_axis) + spacing;
    }
}

}  // namespace engine
