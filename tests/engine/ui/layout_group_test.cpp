/*
 * Checks where column, row and grid layout groups place their children, and how a fitted container
 * resizes around them. The fixture builds one list object under a canvas; each test adds a layout
 * group to it, fills it with plain rectangles, runs a layout pass and compares canvas-unit
 * rectangles. Those rectangles give the lower-left corner first, with y growing upwards, so later
 * rows have smaller y values. Settings changed after a pass show up in the rectangles checked
 * after the next one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using engine::Rect;
using engine::RectTransform;

// A 400-unit-wide list whose top edge sits 500 units above the canvas centre.
class LayoutTest : public ::testing::Test {
  protected:
    LayoutTest() {
        engine::UIRouting::Install(eng);
        list = engine::CreateUiObject("List", canvas->Owner());
        // With the pivot on the top edge, any change in height moves only the bottom edge, so the
        // expected top stays at 500.
        list->pivot = {0.5f, 1};
        list->sizeDelta = {400, 0};
        list->SetAnchoredPosition({0, 500});
    }
    // The returned vector keeps creation order, so its indices still name the same objects after
    // siblings are reordered.
    std::vector<RectTransform*> AddRows(int n, engine::Vec2 size) {
        std::vector<RectTransform*> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back(uitest::MakeRect("Row", list->Owner(), {}, size));
        return rows;
    }

    // Members initialise in declaration order before the constructor body runs, and that body
    // already uses eng and canvas.
    uitest::ScreenSize screen{1080, 1920};
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    RectTransform* list = nullptr;
};

TEST_F(LayoutTest, AColumnStacksRowsInSiblingOrderAndItsContentGrowsToFit) {
    auto* column = list->Owner()->AddComponent<engine::VerticalLayoutGroup>();
    column->padding = {0, 0, 20, 20};
    column->spacing = 10;
    column->childAlignment = engine::TextAnchor::UpperCenter;
    list->Owner()->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    const auto rows = AddRows(3, {300, 100});
    eng.Frame(1.0f / 60);

    // The top row ends 20 below 500, so its lower edge is 500 - 20 - 100 = 380; each next one is
    // 100 + 10 lower.
    EXPECT_EQ(rows[0]->CanvasRect(), (Rect{-150, 380, 300, 100}));
    EXPECT_EQ(rows[1]->CanvasRect(), (Rect{-150, 270, 300, 100}));
    EXPECT_EQ(rows[2]->CanvasRect(), (Rect{-150, 160, 300, 100}));
    // 20 + 3 x 100 + 2 x 10 + 20, growing down from the pinned top edge.
    EXPECT_EQ(list->CanvasRect(), (Rect{-200, 140, 400, 360}));

    // Re-attached first, the last row is shown first after the next layout.
    rows[2]->GetTransform().SetSiblingIndex(0);
    // An inactive row takes neither space nor spacing: 20 + 2 x 100 + 10 + 20 = 250.
    rows[0]->Owner()->SetActive(false);
    engine::LayoutGroup::ApplyAll();
    EXPECT_EQ(rows[2]->CanvasRect(), (Rect{-150, 380, 300, 100}));
    EXPECT_EQ(rows[1]->CanvasRect(), (Rect{-150, 270, 300, 100}));
    EXPECT_EQ(list->CanvasRect(), (Rect{-200, 250, 400, 250}));
}

TEST_F(LayoutTest, ARowCentresItsChildrenAndCanStretchThemAcross) {
    list->sizeDelta = {400, 100};
    auto* row = list->Owner()->AddComponent<engine::HorizontalLayoutGroup>();
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    row->spacing = 20;
    row->childForceExpand = true;
    const auto items = AddRows(2, {100, 40});
    engine::LayoutGroup::ApplyAll();
    // 220 units used of 400: 90 free on each side; stretched to the full 100 in height.
    EXPECT_EQ(items[0]->CanvasRect(), (Rect{-110, 400, 100, 100}));
    // The second item starts at -110 + 100 + 20 = 10.
    EXPECT_EQ(items[1]->CanvasRect(), (Rect{10, 400, 100, 100}));
}

TEST_F(LayoutTest, AGridFillsRowsLeftToRight) {
    list->sizeDelta = {350, 400};
    auto* grid = list->Owner()->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    // The 1 x 1 size is deliberately unlike cellSize, which the grid imposes on its children.
    const auto cells = AddRows(5, {1, 1});
    // Flexible: three 100-unit columns with 10 between fit in 350.
    EXPECT_EQ(grid->ColumnCount(5), 3);
    engine::LayoutGroup::ApplyAll();
    EXPECT_EQ(cells[0]->CanvasRect(), (Rect{-175, 450, 100, 50}));
    EXPECT_EQ(cells[2]->CanvasRect(), (Rect{45, 450, 100, 50}));
    // The fourth cell wraps to the left edge, one cell height plus spacing lower: 450 - 60 = 390.
    EXPECT_EQ(cells[3]->CanvasRect(), (Rect{-175, 390, 100, 50}));

    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    engine::LayoutGroup::ApplyAll();
    EXPECT_EQ(cells[2]->CanvasRect(), (Rect{-175, 390, 100, 50}));
    EXPECT_EQ(cells[4]->CanvasRect(), (Rect{-175, 330, 100, 50}));
    // Five cells in two columns need three rows: 2 x 100 + 10 wide, 3 x 50 + 2 x 10 high.
    EXPECT_EQ(grid->PreferredSize(), (engine::Vec2{210, 170}));
}

}  // namespace
