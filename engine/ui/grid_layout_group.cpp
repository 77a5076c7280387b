/*
 * Lays children out row by row in cells of one fixed size. The column count comes first, from the
 * constraint or the inner width; the row count follows from it. Apply takes the block's size from
 * PreferredSize to align the whole grid, then places each child by its index.
 */
#include "engine/ui/grid_layout_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace engine {

int GridLayoutGroup::ColumnCount(int children) const {
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return count;
        case Constraint::FixedRowCount:
            // Rounds up so the rows never exceed the count: 7 children in 3 rows give (7 + 2) / 3
            // = 3 columns.
            return std::max(1, (children + count - 1) / count);
        case Constraint::Flexible: {
            const RectTransform* own = GetComponent<RectTransform>();
            const float inner = own ? own->Size().x - padding.left - padding.right : 0;
            const float step = cellSize.x + spacing.x;
            if (step <= 0) return 1;
            // The last column has no gap after it, so one gap is added before dividing: an inner
            // width of 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small term
            // keeps rounding error from losing a column that fits exactly.
            return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step + 1e-4f)));
        }
    }
    return 1;
}

Vec2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(LayoutChildren().size());
    // Capped by the children, so a part-filled single row is measured by its real width; at least
    // 1, because the next line divides by it.
    const int cols = std::min(ColumnCount(n), std::max(n, 1));
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    auto extent = [](int cells, float cell, float gap) {
        return cells == 0 ? 0.0f
                          : static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap;
    };
    return {extent(cols, cellSize.x, spacing.x) + padding.left + padding.right,
            extent(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::Apply() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    // Not capped by the child count, which changes no cell: with fewer children than columns they
    // all land in row 0.
    const int cols = ColumnCount(n);
    const Rect ownRect = own->LocalRect();
    const Vec2 size{ownRect.width, ownRect.height};
    const Vec2 used =
        PreferredSize() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
    const float x0 = padding.left + AlignOffset(0, size.x - padding.left - padding.right, used.x);
    const float y0 = padding.top + AlignOffset(1, size.y - padding.top - padding.bottom, used.y);
    for (int i = 0; i < n; ++i) {
        const int col = i % cols, row = i / cols;
        Place(children[static_cast<std::size_t>(i)], ownRect,
              x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace engine
