// The level end hands its sticks to the master pass: after a completed level the level's sticks,
// after a failed one the planks that fell, each only once the pass is open at the profile's level.
// A pass not yet open is skipped with its waits.

#include <gtest/gtest.h>

#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/button.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/ui_manager.hpp"
#include "game/live/master_pass.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/level_complete_trigger.hpp"
#include "game/scenes/master_pass_builder.hpp"
#include "tests/game/flow/flow_test_support.hpp"
#include "tests/game/live/master_pass_test_support.hpp"

namespace {

using game::GameController;
using game::GameManager;
using game::GameState;
using game::MasterPass;

class PassAtLevelEnd : public flow_test::FlowTest {
  protected:
    /// The pass (open from `unlock`) first, as the menu makes it, then the level `level`.
    void Start(int unlock, int level) {
        game::BuildMasterPass(pass_test::Season({300, 300}, unlock), nullptr);
        Frame();
        ASSERT_NE(MasterPass::Instance(), nullptr);
        GameManager::SetNormalLevelNumber(level);
        LoadGameplay(flow_test::CountedLevels(10));
        Frame();
        ui = eng.FindObjectOfType<game::UIManager>();
        ASSERT_NE(ui, nullptr);
    }
    bool ShortPanel() const { return eng.Find("MasterPass/shortStickCollectionPanel") != nullptr; }
    bool ContinueShown() const { return ui->continueBtn->Owner()->ActiveInHierarchy(); }

    game::UIManager* ui = nullptr;
};

TEST_F(PassAtLevelEnd, ACompletedLevelPaysItsSticksAfterTheCompletionPanel) {
    Start(/*unlock=*/2, /*level=*/2);
    GameManager::Instance().currentLeveltype = game::LevelType::HardChallange;
    GameManager::CurrentCollectedSticks = 10;
    GameController::changeGameState().Raise(GameState::Complete);
    // The panel at half the delay, then the pass's own wait of one delay before its sticks fly.
    RunSeconds(ui->winDelay * 1.5f - 0.2f);
    EXPECT_FALSE(ShortPanel());
    RunSeconds(0.4f);
    EXPECT_TRUE(ShortPanel());
    EXPECT_EQ(MasterPass::Instance()->totalCollectedSticks, 100) << "not yet added";
    RunSeconds(4);
    EXPECT_FALSE(ShortPanel());
    EXPECT_EQ(GameManager::Sticks(), 110);
    EXPECT_TRUE(ContinueShown());
}

TEST_F(PassAtLevelEnd, AFailedLevelPaysThePlanksThatFellAndKeepsTheLevelsSticks) {
    Start(/*unlock=*/0, /*level=*/0);
    GameManager::CurrentCollectedSticks = 4;
    ui->referenceManager->LevelCompleteTrigger()->currentBlocks = 3;
    GameController::changeGameState().Raise(GameState::Fail);
    RunSeconds(2.9f);
    EXPECT_FALSE(ShortPanel());
    RunSeconds(0.3f);
    EXPECT_TRUE(ShortPanel());
    RunSeconds(4);
    EXPECT_EQ(GameManager::Sticks(), 103);
    EXPECT_EQ(GameManager::CurrentCollectedSticks, 4);
}

TEST_F(PassAtLevelEnd, APassNotYetOpenIsSkippedWithItsWaits) {
    Start(/*unlock=*/5, /*level=*/3);
    GameManager::Instance().currentLeveltype = game::LevelType::HardChallange;
    GameManager::CurrentCollectedSticks = 10;
    GameController::changeGameState().Raise(GameState::Complete);
    // Moving on to level 4 leaves the pass shut: continue comes as soon as without a pass.
    RunSeconds(ui->winDelay + 0.2f);
    EXPECT_TRUE(ContinueShown());
    RunSeconds(5);
    EXPECT_FALSE(ShortPanel());
    EXPECT_FALSE(engine::Prefs().HasKey("Sticks"));
    EXPECT_EQ(MasterPass::Instance()->totalCollectedSticks, 100);
}

}  // namespace
