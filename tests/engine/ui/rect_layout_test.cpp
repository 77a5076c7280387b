#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using engine::CanvasScaleMode;
using engine::Rect;
using engine::Vec2;

void ExpectRectNear(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// One scene, laid out again for each window: a badge pinned 20 x 30 units in from the top-right
// corner, a panel stretched over the canvas with 10-unit margins, and a box pinned to the
// panel's bottom-left corner.
TEST(RectLayout, AnchorsFollowTheWindowInBothScaleModes) {
    uitest::ScreenSize screen(1080, 1920);
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();

    engine::RectTransform* badge = engine::CreateUiObject("Badge", canvas->Owner());
    badge->SetAnchors({1, 1}, {1, 1});
    badge->pivot = {1, 1};
    badge->sizeDelta = {100, 50};
    badge->SetAnchoredPosition({-20, -30});

    engine::RectTransform* panel = engine::CreateUiObject("Panel", canvas->Owner());
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsets({10, 10}, {-10, -10});

    engine::RectTransform* box = engine::CreateUiObject("Box", panel->Owner());
    box->SetAnchors({0, 0}, {0, 0});
    box->pivot = {0, 0};
    box->sizeDelta = {200, 100};
    box->SetAnchoredPosition({0, 0});

    const struct {
        int w, h;
        CanvasScaleMode mode;
        Rect badgeScreen;  // pixels, top-left origin
        Rect panelCanvas;  // canvas units, canvas centre at 0,0
        Rect boxCanvas;
    } cases[] = {
        // The reference window: one unit per pixel.
        {1080,
         1920,
         CanvasScaleMode::Letterbox,
         {960, 30, 100, 50},
         {-530, -950, 1060, 1900},
         {-530, -950, 200, 100}},
        // Half size: everything halves on screen, nothing moves in canvas units.
        {540,
         960,
         CanvasScaleMode::Letterbox,
         {480, 15, 50, 25},
         {-530, -950, 1060, 1900},
         {-530, -950, 200, 100}},
        // A square window: the height limits the scale (0.5625); bars left and right.
        {1080,
         1080,
         CanvasScaleMode::Letterbox,
         {776.25f, 16.875f, 56.25f, 28.125f},
         {-530, -950, 1060, 1900},
         {-530, -950, 200, 100}},
        // The same window with the canvas grown to cover it: 1920 x 1920 units.
        {1080,
         1080,
         CanvasScaleMode::Expand,
         {1012.5f, 16.875f, 56.25f, 28.125f},
         {-950, -950, 1900, 1900},
         {-950, -950, 200, 100}},
        // Landscape, grown: 3413.33 x 1920 units.
        {1920,
         1080,
         CanvasScaleMode::Expand,
         {1852.5f, 16.875f, 56.25f, 28.125f},
         {-1696.667f, -950, 3393.333f, 1900},
         {-1696.667f, -950, 200, 100}},
    };
    for (const auto& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        canvas->scaleMode = c.mode;
        SCOPED_TRACE(testing::Message()
                     << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode));
        ExpectRectNear(badge->ScreenRect(), c.badgeScreen, "badge on screen");
        ExpectRectNear(panel->CanvasRect(), c.panelCanvas, "panel in canvas units");
        ExpectRectNear(box->CanvasRect(), c.boxCanvas, "box in canvas units");
        // A new window moves the Transform, never the designer's anchored position.
        EXPECT_EQ(badge->AnchoredPosition(), (Vec2{-20, -30}));
    }
}

TEST(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
    uitest::ScreenSize screen(540, 960);
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    engine::RectTransform* icon = uitest::MakeRect("Icon", canvas->Owner(), {100, 200}, {50, 50});
    engine::RectTransform* target =
        uitest::MakeRect("Target", canvas->Owner(), {-300, 700}, {80, 40});

    // What a move tween does: write the world position (UI space pixels) of another widget.
    icon->SyncWithParents();
    target->SyncWithParents();
    icon->GetTransform().SetPosition(target->GetTransform().Position());
    EXPECT_EQ(icon->AnchoredPosition(), (Vec2{-300, 700}));
    EXPECT_NEAR(icon->ScreenCenter().x, target->ScreenCenter().x, 1e-3f);
    EXPECT_NEAR(icon->ScreenCenter().y, target->ScreenCenter().y, 1e-3f);
    // Half-size window: 700 units above the centre is 350 pixels above the middle row (480).
    EXPECT_NEAR(icon->ScreenCenter().y, 480 - 350, 1e-3f);
}

TEST(RectLayout, ScreenPointsHitRotatedAndScaledRectangles) {
    uitest::ScreenSize screen(1080, 1920);
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    engine::RectTransform* bar = uitest::MakeRect("Bar", canvas->Owner(), {0, 0}, {400, 40});
    bar->GetTransform().SetLocalEulerAngles({0, 0, 90});
    // Turned upright, the bar covers x 520..560 and y 760..1160 on screen; at half length,
    // y 860..1060.
    EXPECT_TRUE(bar->ContainsScreenPoint({540, 780}));
    EXPECT_FALSE(bar->ContainsScreenPoint({700, 960}));
    bar->GetTransform().SetLocalScale({0.5f, 1, 1});
    EXPECT_FALSE(bar->ContainsScreenPoint({540, 780}));
    EXPECT_TRUE(bar->ContainsScreenPoint({540, 880}));
    // Scaled away (or its parent), it is not there to be hit, not even at its centre.
    for (const engine::Vec3 flat : {engine::Vec3{0, 1, 1}, engine::Vec3{1, 0, 1}}) {
        bar->GetTransform().SetLocalScale(flat);
        EXPECT_FALSE(bar->ContainsScreenPoint({540, 960}));
        EXPECT_FALSE(bar->ContainsScreenPoint({300, 300}));
    }
}

}  // namespace
