// The gameplay scene as a player sees it in a 540 x 960 window (half the reference layout): every
// word of every panel, the level end and the level chest included, fits its widget in every
// language and is big enough to read, and the controls of each panel can be pressed there.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/text/localization.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_end_show.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/live/complete_chest.hpp"
#include "game/menu/word_table_check.hpp"
#include "tests/engine/ui/ui_test_support.hpp"
#include "tests/game/flow/gameplay_screen_fixture.hpp"
#include "tests/game/menu/text_fit_check.hpp"

namespace {

using game::GameController;
using game::GameState;
using game::LevelType;
using game::ShortPanelState;

class GameplayScreenLayout : public screen_test::GameplayScreen {
  protected:
    ~GameplayScreenLayout() override { menu_test::WordTables().SetLanguage(0); }

    menu_test::RealFontsScope fonts;
    uitest::ScreenSize screen{540, 960};
};

class GameplaySceneWords : public GameplayScreenLayout, public testing::WithParamInterface<int> {
  protected:
    /// Shows `objects` (a panel and the parents it opens in), checks every text on screen, and
    /// hides them again.
    void CheckOpened(const std::vector<engine::Ref<engine::SceneObject>*>& objects,
                     const std::string& step) {
        std::vector<bool> was;
        for (auto* o : objects) {
            ASSERT_TRUE(*o) << step;
            was.push_back((*o)->ActiveSelf());
            (*o)->SetActive(true);
        }
        fit.CheckShown(eng, step);
        for (std::size_t i = objects.size(); i-- > 0;) (*objects[i])->SetActive(was[i]);
    }

    /// Plays the hard part of level `index`, wins it some 16 s in and waits for the completion
    /// panel.
    void WinLevel(int index) {
        Play(index, LevelType::HardChallange);
        Seconds(16);
        GameController::changeGameState().Raise(GameState::Complete);
        Seconds(Ui()->winDelay + 0.3f);
        ASSERT_TRUE(Shown(Ui()->completePanel));
    }

    menu_test::TextFitCheck fit;
};

TEST_P(GameplaySceneWords, EveryTextOfEveryPanelFitsAndReads) {
    menu_test::WordTables().SetLanguage(GetParam());
    menu_test::WordTables().Refresh();

    // The screen during play, on a three-digit level number as a player who has gone round the
    // levels sees, with each power-up's panel and each panel that opens over the board.
    Play(105, LevelType::HardChallange);
    game::UIManager* ui = Ui();
    fit.CheckShown(eng, "playing");
    for (ShortPanelState state : {ShortPanelState::HammerClicked, ShortPanelState::RestartClicked,
                                  ShortPanelState::ScrewRemoveClicked, ShortPanelState::UndoClicked,
                                  ShortPanelState::AddHoleClick}) {
        ui->OnPowerUpClicked(state);
        fit.CheckShown(eng, std::string(game::ShortPanelStateName(state)));
    }
    ui->OnPowerUpClicked(ShortPanelState::Default);
    CheckOpened({&ui->indicationPanel}, "indication");
    CheckOpened({&ui->hardLevelPanel}, "hard level warning");
    CheckOpened({&ui->pausePanel}, "pause");
    CheckOpened({&ui->miniStoreParent, &ui->silverTicketStorePanel}, "silver ticket store");
    CheckOpened({&ui->miniStoreParent, &ui->blueTicketStorePanel}, "blue ticket store");
    CheckOpened({&ui->miniStoreParent, &ui->goldenScrewStorePanel}, "golden screw store");
    CheckOpened({&ui->loadingPanel}, "loading");

    // Time runs out: the failure panel, and the revive offers it has room for.
    Play(0, LevelType::Normal);
    ui = Ui();
    GameController::changeGameState().Raise(GameState::Fail);
    Seconds(1.5f);
    ASSERT_TRUE(Shown(ui->levelFailPanel));
    fit.CheckShown(eng, "time up");
    engine::Ref<engine::SceneObject> noVideo(ui->noVideoObj ? ui->noVideoObj->Owner() : nullptr);
    CheckOpened({&ui->reviveButtonFailPanel}, "time up, revive by video");
    CheckOpened({&noVideo}, "time up, no video");

    // The last part of the third level won after some 16 s: the completion panel, the trophy a
    // league would add to it, then the level chest filling a step.
    WinLevel(2);
    ui = Ui();
    fit.CheckShown(eng, "level complete");
    CheckOpened({&ui->trophyObj}, "level complete, league trophy");
    engine::Ref<engine::SceneObject> sticks = ui->levelEndShow->sticksReward;
    CheckOpened({&sticks}, "level complete, sticks for the master pass");
    ASSERT_EQ(Click("completePanel/continueBtn"), "");
    Seconds(1.3f);
    game::CompleteChest* chest = ui->referenceManager->CompleteChest();
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(Shown(chest->chestFillerScreen));
    fit.CheckShown(eng, "level chest");

    // After the fifth level the chest opens.
    WinLevel(4);
    ASSERT_EQ(Click("completePanel/continueBtn"), "");
    Seconds(2.8f);
    chest = Ui()->referenceManager->CompleteChest();
    ASSERT_TRUE(Shown(chest->chestRewardPopup));
    fit.CheckShown(eng, "chest reward");

    fit.ExpectEveryTextSeen(eng);
}

INSTANTIATE_TEST_SUITE_P(Languages, GameplaySceneWords,
                         testing::Range(0, static_cast<int>(game::kLanguageCodes.size())),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(game::kLanguageCodes[info.param]);
                         });

TEST_F(GameplayScreenLayout, EveryControlCanBePressedInTheSmallWindow) {
    game::GameManager::SetSilverCards(0);
    Play(5, LevelType::HardChallange);
    for (const char* name :
         {"silverticketStorebtnHlw", "silverTicketStoreCloseBtn", "continueBtnHlw", "PauseBtn",
          "resumebtn", "silverTicketStoreBtn", "silverTicketStoreCloseBtn", "blueTicketStoreBtn",
          "blueTicketStoreCloseBtn"}) {
        EXPECT_EQ(Click(name), "") << name;
    }
    for (const char* powerUp :
         {"hammerPwrbtn", "removeScrewPwrbtn", "undoPwrbtn", "restartPwrbtn"}) {
        SCOPED_TRACE(powerUp);
        EXPECT_EQ(Click(powerUp), "");
        EXPECT_EQ(Click("boosterPanelStorebtn"), "");
        for (const char* close : {"silverTicketStoreCloseBtn", "blueTicketStoreCloseBtn"}) {
            if (eng.Find(std::string("UIManager/") + close)) {
                EXPECT_EQ(Click(close), "");
            }
        }
        EXPECT_EQ(Click("boosterPanelCloseBtn"), "");
    }
    EXPECT_EQ(Click("PauseBtn"), "");
    EXPECT_EQ(Click("homebtn"), "");
    EXPECT_EQ(Click("restartBtn"), "");
    EXPECT_TRUE(Shown(Ui()->loadingPanel));
}

}  // namespace
