#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using engine::ScrollMovementType;
using engine::ScrollRect;
using engine::Vec2;

// A 400 x 400 viewport in the canvas centre (screen 340..740 x 760..1160) over a 400 x 1400
// list that starts at its top.
class ScrollTest : public ::testing::Test {
  protected:
    ScrollTest() {
        engine::UIRouting::Install(eng);
        auto* view = uitest::MakeRect("View", canvas->Owner(), {0, 0}, {400, 400});
        view->Owner()->AddComponent<engine::Image>();
        scroll = view->Owner()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = engine::CreateUiObject("Content", view->Owner());
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1400};
        scroll->content = content;
        eng.Frame(1.0f / 60);
    }
    void Drag(Vec2 from, Vec2 to, int steps) {
        engine::Input& in = *engine::Input::Find();
        in.Queue(engine::InputEvent::PointerDown(from));
        eng.Frame(1.0f / 60);
        for (int i = 1; i <= steps; ++i) {
            in.Queue(engine::InputEvent::PointerMove(from + (to - from) * (float(i) / steps)));
            eng.Frame(1.0f / 60);
        }
        in.Queue(engine::InputEvent::PointerUp(to));
        eng.Frame(1.0f / 60);
    }

    uitest::ScreenSize screen{1080, 1920};
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(ScrollTest, NormalisedPositionMapsTheHiddenLength) {
    // 1000 units are hidden; the top of the list is 1, its bottom 0.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 1000, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->AnchoredPosition().y, 750, 1e-3f);
    content->SetAnchoredPosition({0, 100});
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.9f, 1e-4f);
}

TEST_F(ScrollTest, ClampedListStopsAtItsEndsAndTheWheelScrollsIt) {
    scroll->movementType = ScrollMovementType::Clamped;
    scroll->inertia = false;
    // Pulling the top of the list down cannot move it.
    Drag({540, 900}, {540, 1100}, 4);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
    // Pushing it far up stops at the bottom end.
    Drag({540, 1100}, {540, 100}, 4);
    Drag({540, 1100}, {540, 100}, 4);
    EXPECT_NEAR(content->AnchoredPosition().y, 1000, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
    // Two wheel steps up bring 80 units back.
    engine::Input::Find()->Queue(engine::InputEvent::PointerMove({540, 960}));
    engine::Input::Find()->Queue(engine::InputEvent::Wheel({0, 2}));
    eng.Frame(1.0f / 60);
    EXPECT_NEAR(content->AnchoredPosition().y, 920, 1e-3f);
}

TEST_F(ScrollTest, ElasticListSpringsBackAndAFlingGlidesToAStop) {
    scroll->movementType = ScrollMovementType::Elastic;
    // Pulled 200 pixels past its top, the list moves less than the finger, then returns.
    Drag({540, 900}, {540, 1100}, 4);
    const float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, -10);
    EXPECT_GT(pulled, -200);
    eng.RunFor(1.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);

    // A quick upward fling keeps moving after the release, slower and slower.
    Drag({540, 1100}, {540, 900}, 2);
    const float released = content->AnchoredPosition().y;
    EXPECT_GT(scroll->Velocity().y, 0);
    eng.Frame(1.0f / 60);
    const float next = content->AnchoredPosition().y;
    EXPECT_GT(next, released);
    eng.RunFor(5.0f);
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_GT(content->AnchoredPosition().y, next);
    EXPECT_LE(content->AnchoredPosition().y, 1000.5f);
}

TEST_F(ScrollTest, RowsScrolledOutOfTheViewportAreClippedForThePointer) {
    engine::Button* row = uitest::MakeButton("Row", content->Owner(), {0, -600}, {400, 100});
    row->Owner()->GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    eng.Frame(1.0f / 60);
    // The row lies 600 units below the list's top: below the viewport, at screen y 1360.
    const Vec2 at = row->Owner()->GetComponent<engine::RectTransform>()->ScreenCenter();
    EXPECT_NEAR(at.y, 1360, 1e-3f);
    EXPECT_EQ(engine::UIRouting::Raycast(at), nullptr);
    scroll->SetVerticalNormalizedPosition(0.5f);  // 500 up: the row is at 860, inside
    const Vec2 now = row->Owner()->GetComponent<engine::RectTransform>()->ScreenCenter();
    EXPECT_EQ(engine::UIRouting::Raycast(now), row->targetGraphic.Get());
    ASSERT_TRUE(row->targetGraphic->ClipScreenRect().has_value());
    EXPECT_EQ(*row->targetGraphic->ClipScreenRect(), (engine::Rect{340, 760, 400, 400}));
}

}  // namespace
