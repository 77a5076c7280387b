// Going from the menu into a level and Home again, twenty times in one run, leaves nothing
// behind: the same number of objects, components, routines, tweens and event listeners each
// time the menu is back.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/text/localization.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/ui_manager.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/layout_builder.hpp"
#include "tests/game/flow/flow_test_support.hpp"
#include "tests/game/flow/gameplay_screen_fixture.hpp"
#include "tests/game/menu/main_menu_fixture.hpp"

namespace {

struct Census {
    std::size_t objects = 0;
    std::size_t components = 0;
    std::size_t routines = 0;
    std::size_t tweens = 0;
    std::size_t listeners = 0;
    bool operator==(const Census&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Census& c) {
    return out << c.objects << " objects, " << c.components << " components, " << c.routines
               << " routines, " << c.tweens << " tweens, " << c.listeners << " listeners";
}

std::size_t CountObjects(engine::Transform& t) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < t.ChildCount(); ++i) n += CountObjects(*t.GetChild(i));
    return n;
}

class MenuRoundTrip : public menu_test::MainMenu {
  protected:
    void SetUp() override {
        flow_test::ResetFlowState();
        menu_test::MainMenu::SetUp();
        game::ConfigurePuzzleLayers();
        game::RegisterGameplayScene(eng, screen_test::Levels());
    }
    void TearDown() override {
        menu_test::MainMenu::TearDown();
        flow_test::ResetFlowState();
    }

    Census Count() const {
        Census c;
        for (engine::SceneObject* root : eng.RootObjects()) {
            c.objects += CountObjects(root->GetTransform());
        }
        c.components = eng.AllComponents().size();
        c.routines = eng.RunningRoutineCount();
        c.tweens = engine::TweenManager::Get().ActiveCount();
        using game::GameController;
        c.listeners = GameController::changeGameState().SubscriberCount() +
                      GameController::OnHome().SubscriberCount() +
                      GameController::OnGameplay().SubscriberCount() +
                      GameController::OnLevelComplete().SubscriberCount() +
                      GameController::OnSubLevelComplete().SubscriberCount() +
                      GameController::OnLevelFail().SubscriberCount() +
                      GameController::OnRevive().SubscriberCount() +
                      game::LevelManager::OnLevelLoaded().SubscriberCount() +
                      engine::Texts().OnLanguageChanged().SubscriberCount() +
                      eng.OnSceneLoaded.SubscriberCount();
        return c;
    }

    /// Play, wait for the level, Home from its pause menu, and back in the menu.
    void RoundTrip() {
        ASSERT_EQ(Click("play"), "");
        Seconds(0.8f);
        ASSERT_EQ(eng.ActiveSceneName(), "Gameplay");
        game::UIManager* ui = eng.FindObjectOfType<game::UIManager>();
        ASSERT_NE(ui, nullptr);
        ASSERT_EQ(Run("click UIManager/PauseBtn"), "");
        ASSERT_EQ(Run("click UIManager/homebtn"), "");
        Seconds(ui->loadingTime + 0.3f);
        ASSERT_EQ(eng.ActiveSceneName(), "MainMenu");
        // The menu's own half-second waits (race button, league mark) are over.
        Seconds(0.6f);
    }
};

TEST_F(MenuRoundTrip, TwentyVisitsToALevelLeaveNothingBehind) {
    Open();
    Seconds(0.6f);
    const Census fresh = Count();
    RoundTrip();
    const Census first = Count();
    // A visit may leave what the first visit creates for good (none today); from then on
    // every visit must come back to exactly the same census.
    EXPECT_EQ(first, fresh);
    for (int i = 2; i <= 20; ++i) {
        RoundTrip();
        ASSERT_EQ(Count(), first) << "after visit " << i;
    }
    EXPECT_GT(first.objects, 100u) << "the census sees the menu";
}

}  // namespace
