#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using engine::Vec2;

// At the reference window size one canvas unit is one pixel and the canvas centre is the
// screen point (540, 960).
constexpr Vec2 kCentre{540, 960};

class PointerRouting : public ::testing::Test {
  protected:
    PointerRouting() { engine::UIRouting::Install(eng); }
    void Tap(Vec2 p) { uitest::TapScreen(eng, p); }
    void Frame() { eng.Frame(1.0f / 60); }

    uitest::ScreenSize screen{1080, 1920};
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    std::vector<std::string> log;
};

TEST_F(PointerRouting, ClearingAClickKeepsTheSceneWiredListener) {
    engine::Button* play = uitest::MakeButton("Play", canvas->Owner(), {0, 0}, {300, 120});
    play->onClick.AddSceneListener([&] { log.push_back("scene"); });
    play->onClick.AddListener([&] { log.push_back("runtime-old"); });
    play->onClick.RemoveAllListeners();
    play->onClick.AddListener([&] { log.push_back("runtime-new"); });
    Frame();
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"scene", "runtime-new"}));
}

TEST_F(PointerRouting, AHeldButtonShrinksAndComesBackOnReleaseSlideOffAndHide) {
    engine::Button* play = uitest::MakeButton("Play", canvas->Owner(), {0, 0}, {300, 120});
    play->onClick.AddListener([&] { log.push_back("click"); });
    int presses = 0;
    engine::Selectable::SetPressListener([&](const engine::Selectable& s) {
        EXPECT_EQ(&s, play);
        ++presses;
    });
    engine::Input& in = *engine::Input::Find();
    auto scale = [&] { return play->GetTransform().LocalScale().x; };
    auto down = [&](Vec2 p) {
        in.Queue(engine::InputEvent::PointerDown(p));
        Frame();
    };
    auto move = [&](Vec2 p) {
        in.Queue(engine::InputEvent::PointerMove(p));
        Frame();
    };
    auto up = [&](Vec2 p) {
        in.Queue(engine::InputEvent::PointerUp(p));
        Frame();
    };
    Frame();

    // Held: smaller and tinted, with the press sound's call; released: whole again, clicked.
    down(kCentre);
    EXPECT_FLOAT_EQ(scale(), play->pressedScale);
    EXPECT_EQ(play->StateTint(), play->colors.pressedColor);
    EXPECT_EQ(presses, 1);
    up(kCentre);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"click"}));

    // Pressed at its very edge, which the shrunk button no longer covers: the look does not
    // flicker and the release still clicks.
    const Vec2 edge{kCentre.x + 148, kCentre.y + 58};
    down(edge);
    Frame();
    EXPECT_FLOAT_EQ(scale(), play->pressedScale);
    up(edge);
    EXPECT_EQ(log.size(), 2u);

    // Slid off, the button comes back and the release clicks nothing; slid on again, it is
    // pressed again.
    down(kCentre);
    move({kCentre.x + 400, kCentre.y});
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(play->StateTint(), play->colors.normalColor);
    move(kCentre);
    EXPECT_FLOAT_EQ(scale(), play->pressedScale);
    move({kCentre.x + 400, kCentre.y});
    up({kCentre.x + 400, kCentre.y});
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(log.size(), 2u);

    // Hidden while held, it comes back whole when shown again.
    down(kCentre);
    play->Owner()->SetActive(false);
    up(kCentre);
    play->Owner()->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(log.size(), 2u);

    // A button that cannot be used neither shrinks nor sounds.
    play->interactable = false;
    down(kCentre);
    EXPECT_FLOAT_EQ(scale(), 1);
    up(kCentre);
    EXPECT_EQ(presses, 4);
    engine::Selectable::SetPressListener(nullptr);
}

TEST_F(PointerRouting, APanelOverAButtonTakesTheClick) {
    engine::Button* under = uitest::MakeButton("Under", canvas->Owner(), {0, 0}, {300, 120});
    under->onClick.AddListener([&] { log.push_back("under"); });
    // A later sibling draws on top: a full-screen panel with a button of its own elsewhere.
    engine::Image* panel = uitest::MakeImage("Panel", canvas->Owner(), {0, 0}, {1080, 1920});
    panel->color = engine::Color::Clear();  // invisible, still a raycast target
    engine::Button* close = uitest::MakeButton("Close", panel->Owner(), {0, 500}, {200, 100});
    close->onClick.AddListener([&] { log.push_back("close"); });
    Frame();

    EXPECT_EQ(engine::UIRouting::Raycast(kCentre), panel);
    Tap(kCentre);
    EXPECT_TRUE(log.empty());
    Tap({540, 460});  // the panel's own button, 500 units above the centre
    EXPECT_EQ(log, (std::vector<std::string>{"close"}));

    // Without its raycast target the panel lets the pointer through.
    log.clear();
    panel->raycastTarget = false;
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"under"}));

    // A canvas group that stops blocking does the same for a whole subtree.
    log.clear();
    panel->raycastTarget = true;
    panel->Owner()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    Tap({540, 460});
    EXPECT_TRUE(log.empty());
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"under"}));
}

TEST_F(PointerRouting, AButtonScaledToNothingDoesNotCoverTheOnesUnderIt) {
    engine::Button* under = uitest::MakeButton("Under", canvas->Owner(), {0, 0}, {300, 120});
    under->onClick.AddListener([&] { log.push_back("under"); });
    // Drawn on top elsewhere, then squashed flat: the press reaches the button under the point.
    engine::Button* gone = uitest::MakeButton("Gone", canvas->Owner(), {0, 500}, {200, 100});
    gone->onClick.AddListener([&] { log.push_back("gone"); });
    gone->GetTransform().SetLocalScale({0, 0, 1});
    Frame();
    Tap(kCentre);
    Tap({540, 460});
    EXPECT_EQ(log, (std::vector<std::string>{"under"}));
}

TEST_F(PointerRouting, ACanvasWithAHigherSortOrderIsOnTopWhateverItsCreationOrder) {
    engine::Canvas* popup = uitest::MakeCanvas("Popup", 5);
    engine::Button* top = uitest::MakeButton("Top", popup->Owner(), {0, 0}, {200, 200});
    // Created later, but on a canvas that sorts below.
    engine::Canvas* back = uitest::MakeCanvas("Back", -1);
    engine::Button* low = uitest::MakeButton("Low", back->Owner(), {0, 0}, {400, 400});
    top->onClick.AddListener([&] { log.push_back("top"); });
    low->onClick.AddListener([&] { log.push_back("low"); });
    Frame();
    Tap(kCentre);
    Tap(kCentre + Vec2{150, 0});  // outside the top button, inside the low one
    EXPECT_EQ(log, (std::vector<std::string>{"top", "low"}));
}

TEST_F(PointerRouting, NonInteractableButtonsSwallowThePressWithoutFiring) {
    engine::Button* under = uitest::MakeButton("Under", canvas->Owner(), {0, 0}, {600, 600});
    engine::Button* buy = uitest::MakeButton("Buy", canvas->Owner(), {0, 0}, {300, 120});
    under->onClick.AddListener([&] { log.push_back("under"); });
    buy->onClick.AddListener([&] { log.push_back("buy"); });
    buy->interactable = false;
    Frame();
    Tap(kCentre);
    EXPECT_TRUE(log.empty());
    // Its image shows the disabled tint.
    EXPECT_EQ(buy->targetGraphic->Tint(), buy->colors.disabledColor);

    // A canvas group above turns a whole panel off the same way.
    buy->interactable = true;
    canvas->Owner()->AddComponent<engine::CanvasGroup>()->interactable = false;
    Tap(kCentre);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(buy->IsInteractable());
}

TEST_F(PointerRouting, ReleasingOffTheButtonOrDeactivatingItCancelsTheClick) {
    engine::Button* ok = uitest::MakeButton("Ok", canvas->Owner(), {0, 0}, {300, 120});
    ok->onClick.AddListener([&] { log.push_back("ok"); });
    engine::Input& in = *engine::Input::Find();
    Frame();

    in.Queue(engine::InputEvent::PointerDown(kCentre));
    Frame();
    EXPECT_TRUE(ok->IsPressed());
    EXPECT_EQ(ok->targetGraphic->Tint(), ok->colors.pressedColor);
    in.Queue(engine::InputEvent::PointerUp({100, 100}));
    Frame();
    EXPECT_FALSE(ok->IsPressed());

    in.Queue(engine::InputEvent::PointerDown(kCentre));
    Frame();
    ok->Owner()->SetActive(false);
    in.Queue(engine::InputEvent::PointerUp(kCentre));
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerRouting, DraggingAListStartsAScrollAndCancelsTheButtonPressed) {
    auto* view = uitest::MakeRect("View", canvas->Owner(), {0, 0}, {400, 400});
    view->Owner()->AddComponent<engine::Image>();
    auto* scroll = view->Owner()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    scroll->movementType = engine::ScrollMovementType::Clamped;
    engine::RectTransform* content =
        uitest::MakeRect("Content", view->Owner(), {0, 0}, {400, 1200});
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 1200};
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    engine::Button* row = uitest::MakeButton("Row", content->Owner(), {0, -100}, {400, 100});
    row->Owner()->GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    row->onClick.AddListener([&] { log.push_back("row"); });
    Frame();

    const Vec2 rowCentre = row->Owner()->GetComponent<engine::RectTransform>()->ScreenCenter();
    Tap(rowCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"row"}));

    // Press on the row and pull the finger up by 150 pixels: the list follows, no click.
    log.clear();
    engine::Input& in = *engine::Input::Find();
    in.Queue(engine::InputEvent::PointerDown(rowCentre));
    Frame();
    in.Queue(engine::InputEvent::PointerMove(rowCentre + Vec2{0, -150}));
    Frame();
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_FALSE(row->IsPressed());
    in.Queue(engine::InputEvent::PointerUp(rowCentre + Vec2{0, -150}));
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(content->AnchoredPosition().y, 150, 1e-3f);
}

}  // namespace
