#pragma once
/// Children in a grid of equal cells, in sibling order: left to right, then top to bottom.

#include "engine/ui/layout_group.hpp"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    /// Canvas units.
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    /// Flexible: as many columns as fit the inner width.
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Apply() override;
    Vec2 PreferredSize() const override;
    /// Columns the grid uses for `children` cells now.
    int ColumnCount(int children) const;
};

}  // namespace engine
