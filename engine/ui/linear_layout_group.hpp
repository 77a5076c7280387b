#pragma once
/// Children in one line, in sibling order: top to bottom (vertical) or left to right
/// (horizontal), `spacing` apart. Each child keeps its own size along the line; across it, it
/// keeps its size or, with childForceExpand, takes the group's whole inner width (or height).
/// Use VerticalLayoutGroup or HorizontalLayoutGroup.

#include "engine/ui/layout_group.hpp"

namespace engine {

class LinearLayoutGroup : public LayoutGroup {
  public:
    /// Canvas units between two children.
    float spacing = 0;
    /// Children take the whole inner size across the line.
    bool childForceExpand = false;

    void Apply() override;
    Vec2 PreferredSize() const override;

  protected:
    /// 0: a row (left to right), 1: a column (top to bottom).
    explicit LinearLayoutGroup(int axis) : m_axis(axis) {}

  private:
    Vec2 PreferredSizeIn(const Rect& ownRect) const;
    int m_axis;
};

}  // namespace engine
