// The pop panels open and close with: shown, a panel grows into place; closed through
// PanelPop::Close it shrinks first and hides only then, letting the pointer through to what is
// under it meanwhile; the two pops interrupt each other cleanly; a panel closed with its layer
// hides with it; and a click on a button of a panel still popping open arrives.

#include "game/menu/panel_pop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_routing.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using engine::Vec2;

constexpr Vec2 kCentre{540, 960};

class PanelPopTest : public ::testing::Test {
  protected:
    PanelPopTest() {
        engine::UIRouting::Install(eng);
        under = uitest::MakeButton("under", canvas->Owner(), {0, 0}, {300, 120});
        under->onClick.AddListener([this] { log.push_back("under"); });
        // A backdrop layer over the whole screen with the panel on it, as the menus build them.
        layer = uitest::MakeImage("layer", canvas->Owner(), {0, 0}, {1080, 1920})->Owner();
        panel = uitest::MakeImage("panel", layer, {0, 0}, {800, 900})->Owner();
        pop = panel->AddComponent<game::PanelPop>();
        ok = uitest::MakeButton("ok", panel, {0, 0}, {300, 120});
        ok->onClick.AddListener([this] { log.push_back("ok"); });
        layer->SetActive(false);
        Frame();
    }
    void Frame() { eng.Frame(1.0f / 60); }
    void RunSeconds(float s) {
        for (float t = 0; t < s; t += 1.0f / 60) Frame();
    }
    float Scale() const { return panel->GetTransform().LocalScale().x; }

    uitest::ScreenSize screen{1080, 1920};
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    engine::Button* under = nullptr;
    engine::SceneObject* layer = nullptr;
    engine::SceneObject* panel = nullptr;
    game::PanelPop* pop = nullptr;
    engine::Button* ok = nullptr;
    std::vector<std::string> log;
};

TEST_F(PanelPopTest, ShownItGrowsIntoPlaceInRealTimeAndTakesClicksWhileGrowing) {
    engine::Time::SetTimeScale(0);  // a pause panel pops too
    layer->SetActive(true);
    Frame();
    EXPECT_LT(Scale(), 1.0f);
    EXPECT_GE(Scale(), pop->fromScale);
    // Clicked in the middle of the pop, the panel's button takes the click.
    uitest::TapScreen(eng, kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"ok"}));
    RunSeconds(pop->openSeconds);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    engine::Time::SetTimeScale(1);
}

TEST_F(PanelPopTest, ClosedItShrinksThenHidesAndLetsThePointerThrough) {
    layer->SetActive(true);
    RunSeconds(0.5f);
    game::PanelPop::Close(layer);
    Frame();
    EXPECT_TRUE(layer->ActiveSelf()) << "the panel hides when its pop is over";
    EXPECT_TRUE(pop->IsClosing());
    EXPECT_LT(Scale(), 1.0f);
    // Neither the closing panel nor its backdrop takes a press: the button under them does.
    uitest::TapScreen(eng, kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"under"}));
    RunSeconds(pop->closeSeconds);
    EXPECT_FALSE(layer->ActiveSelf());
    // Hidden, it waits whole for the next showing, and takes the pointer again when shown.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    layer->SetActive(true);
    RunSeconds(0.5f);
    log.clear();
    uitest::TapScreen(eng, kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"ok"}));
}

TEST_F(PanelPopTest, ThePopsInterruptEachOtherCleanly) {
    // Closed while it opens: it shrinks from where it was and hides.
    layer->SetActive(true);
    Frame();
    game::PanelPop::Close(layer);
    game::PanelPop::Close(layer);  // a second close of the same showing changes nothing
    RunSeconds(pop->closeSeconds + 0.05f);
    EXPECT_FALSE(layer->ActiveSelf());
    EXPECT_FALSE(pop->IsClosing());

    // Shown again while it closes: it opens afresh, and stays.
    game::PanelPop::Show(layer, true);
    RunSeconds(0.5f);
    game::PanelPop::Show(layer, false);
    Frame();
    game::PanelPop::Show(layer, true);
    Frame();
    EXPECT_FALSE(pop->IsClosing());
    RunSeconds(0.5f);
    EXPECT_TRUE(layer->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    uitest::TapScreen(eng, kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"ok"}));

    // Closing what is hidden already, or has no pop, hides it at once.
    game::PanelPop::Close(ok->Owner());
    EXPECT_FALSE(ok->Owner()->ActiveSelf());
}

TEST_F(PanelPopTest, APanelClosedWithItsLayerHidesWithItInEitherOrder) {
    // A second panel on the same layer, as the mini stores share theirs.
    engine::SceneObject* other = uitest::MakeImage("other", layer, {0, 0}, {800, 900})->Owner();
    auto* otherPop = other->AddComponent<game::PanelPop>();
    other->SetActive(false);
    for (const bool layerFirst : {false, true}) {
        SCOPED_TRACE(layerFirst ? "layer first" : "panel first");
        panel->SetActive(true);
        game::PanelPop::Show(layer, true);
        RunSeconds(0.5f);
        if (layerFirst) game::PanelPop::Close(layer);
        game::PanelPop::Close(panel);
        if (!layerFirst) game::PanelPop::Close(layer);
        Frame();
        // Both count as closed at once, while the picture shrinks.
        EXPECT_TRUE(layer->ActiveSelf());
        EXPECT_FALSE(game::PanelPop::IsShown(layer));
        EXPECT_FALSE(game::PanelPop::IsShown(panel));
        RunSeconds(pop->closeSeconds + 0.05f);
        EXPECT_FALSE(layer->ActiveSelf());
        EXPECT_FALSE(panel->ActiveSelf()) << "a panel left active would show with the next one";

        // The other panel shown on the layer while the first one closes: only it shows.
        panel->SetActive(true);
        game::PanelPop::Show(layer, true);
        RunSeconds(0.5f);
        game::PanelPop::Close(layer);
        game::PanelPop::Close(panel);
        Frame();
        game::PanelPop::Show(layer, true);
        game::PanelPop::Show(other, true);
        RunSeconds(0.5f);
        EXPECT_TRUE(layer->ActiveSelf());
        EXPECT_TRUE(game::PanelPop::IsShown(other));
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_FALSE(otherPop->IsClosing());
        game::PanelPop::Close(other);
        game::PanelPop::Close(layer);
        RunSeconds(pop->closeSeconds + 0.05f);
        EXPECT_FALSE(layer->ActiveSelf());
        EXPECT_FALSE(other->ActiveSelf());
    }
}

}  // namespace
