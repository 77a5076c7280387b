#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using engine::Toggle;
using engine::Vec2;

class ToggleTest : public ::testing::Test {
  protected:
    ToggleTest() { engine::UIRouting::Install(eng); }

    /// A toggle with a check mark, `y` units above the canvas centre, logging its changes.
    Toggle* MakeToggle(const std::string& name, float y) {
        engine::Image* box = uitest::MakeImage(name.c_str(), canvas->Owner(), {0, y}, {200, 100});
        auto* t = box->Owner()->AddComponent<Toggle>();
        t->graphic = uitest::MakeImage("Check", box->Owner(), {0, 0}, {50, 50});
        t->onValueChanged.AddListener(
            [this, name](bool on) { log.push_back(name + (on ? ":on" : ":off")); });
        return t;
    }
    Vec2 ScreenOf(Toggle* t) {
        return t->Owner()->GetComponent<engine::RectTransform>()->ScreenCenter();
    }

    uitest::ScreenSize screen{1080, 1920};
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    std::vector<std::string> log;
};

TEST_F(ToggleTest, ClicksFlipItAndShowItsGraphic) {
    Toggle* music = MakeToggle("music", 0);
    eng.Frame(1.0f / 60);
    EXPECT_EQ(music->graphic->ShownAlpha(), 0.0f);
    uitest::TapScreen(eng, ScreenOf(music));
    EXPECT_TRUE(music->IsOn());
    EXPECT_EQ(music->graphic->ShownAlpha(), 1.0f);
    uitest::TapScreen(eng, ScreenOf(music));
    EXPECT_FALSE(music->IsOn());
    music->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(music->IsOn());
    EXPECT_EQ(music->graphic->ShownAlpha(), 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"music:on", "music:off"}));
}

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
    auto* group = canvas->Owner()->AddComponent<engine::ToggleGroup>();
    Toggle* en = MakeToggle("en", 300);
    Toggle* fr = MakeToggle("fr", 0);
    Toggle* de = MakeToggle("de", -300);
    for (Toggle* t : {en, fr, de}) t->SetGroup(group);
    eng.Frame(1.0f / 60);
    // Nothing was on: the group's start turned the first one on.
    EXPECT_TRUE(en->IsOn());
    log.clear();

    uitest::TapScreen(eng, ScreenOf(fr));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{fr}));
    // The one going off reports before the one coming on.
    EXPECT_EQ(log, (std::vector<std::string>{"en:off", "fr:on"}));

    // Clicking the one that is on, or turning it off in code, leaves it on.
    log.clear();
    uitest::TapScreen(eng, ScreenOf(fr));
    fr->SetIsOn(false);
    EXPECT_TRUE(fr->IsOn());
    EXPECT_TRUE(log.empty());

    de->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{de}));
    EXPECT_EQ(en->graphic->ShownAlpha(), 0.0f);
    EXPECT_EQ(fr->graphic->ShownAlpha(), 0.0f);

    // With switching off allowed, the last one may go off.
    group->allowSwitchOff = true;
    uitest::TapScreen(eng, ScreenOf(de));
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace

namespace {

TEST(GraphicColour, DrawColourCombinesTintToggleAndGroupAlpha) {
    engine::Engine eng;
    engine::Canvas* canvas = uitest::MakeCanvas();
    auto* group = canvas->Owner()->AddComponent<engine::CanvasGroup>();
    engine::Image* panel = uitest::MakeImage("Panel", canvas->Owner(), {0, 0}, {100, 100});
    auto* inner = panel->Owner()->AddComponent<engine::CanvasGroup>();
    engine::Image* icon = uitest::MakeImage("Icon", panel->Owner(), {0, 0}, {10, 10});
    icon->color = {1, 0.5f, 1, 0.8f};
    icon->SetTint({0.5f, 1, 1, 1});
    icon->SetShownAlpha(0.5f);
    group->alpha = 0.5f;
    inner->alpha = 0.5f;
    EXPECT_EQ(icon->DrawColor(), (engine::Color{0.5f, 0.5f, 1, 0.8f * 0.5f * 0.25f}));
    // A group that ignores its parents cuts the outer fade off.
    inner->ignoreParentGroups = true;
    EXPECT_EQ(icon->DrawColor().a, 0.8f * 0.5f * 0.5f);
}

}  // namespace
