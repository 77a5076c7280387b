// The gameplay scene's level end, loaded headless with the game's own screen and content: the
// failure panel and buying time, the completion panel with its unlocks, and the level chest.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/prefs/prefs_store.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/time_handler.hpp"
#include "game/flow/ui_manager.hpp"
#include "game/live/complete_chest.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/level_end_builder.hpp"
#include "game/scenes/skin_content.hpp"
#include "tests/game/flow/flow_test_support.hpp"

namespace {

using game::CompleteChest;
using game::GameController;
using game::GameManager;
using game::GameState;
using game::RewardType;
using game::UIManager;

// Each test loads the gameplay scene with Start, raises a game state or activates the chest by
// hand, runs simulated time, and then reads the panels and saved counters. The helpers look
// objects up in the scene loaded at that moment, so a test keeps the first UIManager in a local
// and compares it with Ui() to tell whether the scene was reloaded.
class LevelEndTest : public flow_test::FlowTest {
  protected:
    UIManager* Ui() { return eng.FindObjectOfType<UIManager>(); }
    CompleteChest* Chest() {
        UIManager* ui = Ui();
        return ui && ui->referenceManager ? ui->referenceManager->CompleteChest() : nullptr;
    }
    // The level number is saved before the scene loads. Anything else the load depends on, such as
    // currentLeveltype or the current character skin, must likewise be set before this call.
    void Start(int levelNumber = 0) {
        GameManager::SetNormalLevelNumber(levelNumber);
        LoadGameplay(flow_test::CountedLevels(30));
        Frame();
        ASSERT_NE(Ui(), nullptr);
    }
    // Invokes the button's listeners directly instead of sending a tap, so it proves that the
    // button is bound and visible, not that nothing covers it. A hidden button fails here rather
    // than being pressed unnoticed.
    static void Click(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->Owner()->ActiveInHierarchy()) << button->Owner()->Name();
        button->onClick.Invoke();
    }
    static bool Shown(const engine::Ref<engine::SceneObject>& o) {
        return o && o->ActiveInHierarchy();
    }
    static bool Shown(const engine::Ref<engine::Button>& b) {
        return b && b->Owner()->ActiveInHierarchy();
    }
    /// The chest's text as shown, or nothing while its screen is hidden.
    std::optional<std::string> ChestText() {
        // An empty optional means the filler screen is hidden, which keeps that case apart from a
        // visible screen with an empty text.
        CompleteChest* chest = Chest();
        if (!chest || !Shown(chest->chestFillerScreen)) return std::nullopt;
        return chest->numberText->text;
    }
};

TEST_F(LevelEndTest, FailurePanelBlocksTheWinUntilTimeIsBought) {
    Start();
    UIManager* ui = Ui();
    // Read from the loaded scene rather than written as a literal, so a retuned price does not
    // break the test. It must be above 0 because price - 1 is used below as a balance.
    const int price = ui->screwAmountToGainTime;
    ASSERT_GT(price, 0);
    GameController::changeGameState().Raise(GameState::Fail);
    RunSeconds(1.5f);
    EXPECT_TRUE(ui->failed);
    EXPECT_TRUE(Shown(ui->levelFailPanel));
    EXPECT_FALSE(Shown(ui->gamplayPanel));

    // Winning the normal part now changes nothing on this screen and loads no scene.
    GameController::changeGameState().Raise(GameState::SubComplete);
    // A counted win reloads the scene after about half of winDelay, as the end of this test shows,
    // so this wait is long enough for a wrongly accepted win to be noticed.
    RunSeconds(ui->winDelay + 1);
    ASSERT_EQ(Ui(), ui) << "the scene was reloaded";
    EXPECT_FALSE(Shown(ui->tickPanel));
    EXPECT_TRUE(Shown(ui->levelFailPanel));

    // One screw short: the golden-screw store opens and nothing is spent.
    GameManager::SetGoldenScrews(price - 1);
    Click(ui->useScrewToAddTimeBtn);
    EXPECT_TRUE(Shown(ui->goldenScrewStorePanel));
    EXPECT_EQ(GameManager::GoldenScrews(), price - 1);
    EXPECT_TRUE(ui->failed);
    ui->goldenScrewCloseBtn->onClick.Invoke();

    // Exactly the price: the time is bought and the balance is 0.
    GameManager::SetGoldenScrews(price);
    // Taken with no frame between it and the click, so the later difference holds only the bought
    // time and the tick that comes with it.
    const int before = ui->referenceManager->TimeHandler()->timer;
    Click(ui->useScrewToAddTimeBtn);
    EXPECT_EQ(GameManager::GoldenScrews(), 0);
    EXPECT_FALSE(ui->failed);
    RunSeconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown(ui->levelFailPanel));
    EXPECT_TRUE(Shown(ui->gamplayPanel));
    // For example, with 28 s left and 30 s bought the timer must read 28 + 30 - 1 = 57. The 0.2 s
    // run above is too short for a second tick to be due.
    EXPECT_EQ(ui->referenceManager->TimeHandler()->timer, before + ui->timeToAdd - 1)
        << "the top-up and one tick at once";
    EXPECT_EQ(ui->screwCountTimeUpPanelTxt->text, "0");

    // Now the win counts: the tick, then the scene reloads for the hard part.
    GameController::changeGameState().Raise(GameState::SubComplete);
    Frame();
    EXPECT_TRUE(Shown(ui->tickPanel));
    // The delay is read before the run starts. Once the scene has been reloaded, `ui` stands for
    // the old screen and is only compared, not dereferenced.
    RunSeconds(ui->winDelay * 0.5f + 0.2f);
    ASSERT_NE(Ui(), nullptr);
    EXPECT_NE(Ui(), ui) << "the scene was not reloaded";
    EXPECT_EQ(GameManager::Instance().currentLeveltype, game::LevelType::HardChallange);
    EXPECT_FALSE(Ui()->failed);
}

TEST_F(LevelEndTest, FailureButtonsAreBoundAndAFailIsShownOnce) {
    Start();
    UIManager* ui = Ui();
    ui->TestLevelFaild();
    RunSeconds(1.2f);
    ASSERT_TRUE(Shown(ui->levelFailPanel));
    // A second failure while the panel is up is ignored (no second listener set).
    GameController::changeGameState().Raise(GameState::Fail);
    RunSeconds(1.2f);
    Click(ui->screwStoreTimeUpPanelBtn);
    EXPECT_TRUE(Shown(ui->goldenScrewStorePanel));
    ui->goldenScrewCloseBtn->onClick.Invoke();
    RunSeconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown(ui->goldenScrewStorePanel));
    // Retry plays the level again from its normal part.
    Click(ui->retryChallegeBtn);
    RunSeconds(ui->loadingTime + 0.2f);
    ASSERT_NE(Ui(), nullptr);
    EXPECT_NE(Ui(), ui);
    EXPECT_FALSE(Ui()->failed);
    EXPECT_EQ(GameManager::Instance().currentLeveltype, game::LevelType::Normal);
}

struct UnlockCase {
    int playedLevel;  // NormalLevelNumber while the level is played
    // How many the completion adds to CharacterSkinUnlock, which the test starts at 1: {4, 1} must
    // end at 2, {5, 0} must stay at 1.
    int unlocks;
};

class LevelEndUnlockTest : public LevelEndTest, public testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelEndUnlockTest, CompletionUnlocksScrewCharactersAtTheListedLevels) {
    const UnlockCase c = GetParam();
    GameManager::SetCharacterSkinUnlock(1);
    // The part is chosen before Start loads the scene. Complete is the end of the hard part; the
    // normal part ends with SubComplete.
    GameManager::Instance().currentLeveltype = game::LevelType::HardChallange;
    Start(c.playedLevel);
    UIManager* ui = Ui();
    GameController::changeGameState().Raise(GameState::Complete);
    RunSeconds(ui->winDelay + 0.3f);
    EXPECT_EQ(GameManager::NormalLevelNumber(), c.playedLevel + 1);
    EXPECT_EQ(GameManager::CharacterSkinUnlock(), 1 + c.unlocks);
    EXPECT_EQ(engine::Prefs().GetInt("SpinnerLevelsCompleted", 0), 1);
    EXPECT_TRUE(ui->completed);
    EXPECT_TRUE(Shown(ui->completePanel));
    EXPECT_TRUE(Shown(ui->continueBtn));
    // A second completion in the same load changes nothing.
    GameController::changeGameState().Raise(GameState::Complete);
    // Runs the full length of the sequence again, so that a repeated unlock or count would have
    // had time to happen before the totals are compared.
    RunSeconds(ui->winDelay + 0.3f);
    EXPECT_EQ(GameManager::CharacterSkinUnlock(), 1 + c.unlocks);
    EXPECT_EQ(engine::Prefs().GetInt("SpinnerLevelsCompleted", 0), 1);
}

// Moving the level number to 5 unlocks one; to 6 none; to 2 and 10 one; to 9 none.
INSTANTIATE_TEST_SUITE_P(NextLevel, LevelEndUnlockTest,
                         testing::Values(UnlockCase{4, 1}, UnlockCase{5, 0}, UnlockCase{1, 1},
                                         UnlockCase{8, 0}, UnlockCase{9, 1}));

// `skin` is the saved current character skin and `child` the index of the one figure that must
// then be active under screwSkinParent.
struct FigureCase {
    int skin;
    int child;
};

class LevelEndFigureTest : public LevelEndTest, public testing::WithParamInterface<FigureCase> {};

TEST_P(LevelEndFigureTest, CompletionPanelShowsTheCurrentFigureTimeAndThenTheChest) {
    const auto [skin, child] = GetParam();
    GameManager::SetCurrentCharacterSkin(skin);
    GameManager::Instance().currentLeveltype = game::LevelType::HardChallange;
    Start(3);
    UIManager* ui = Ui();
    GameManager::CurrentCollectedSticks = 7;
    GameController::changeGameState().Raise(GameState::Complete);
    Frame();
    EXPECT_TRUE(Shown(ui->tickPanel));
    EXPECT_FALSE(Shown(ui->continueBtn));
    RunSeconds(ui->winDelay * 0.5f + 0.1f);
    EXPECT_FALSE(Shown(ui->tickPanel));
    // The sticks move from the static counter to the screen's own field and the counter is
    // cleared, so the next level starts from 0 and these seven are not counted twice.
    EXPECT_EQ(ui->collectedSticks, 7);
    EXPECT_EQ(GameManager::CurrentCollectedSticks, 0);
    EXPECT_EQ(GameManager::Instance().currentLeveltype, game::LevelType::Normal);
    EXPECT_EQ(ui->uICanvas->renderMode, engine::CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_TRUE(Shown(ui->confettiObj));
    engine::Transform& figures = ui->screwSkinParent->GetTransform();
    // Goes through all the children, not just the expected one, so a second figure left active
    // fails too.
    for (std::size_t i = 0; i < figures.ChildCount(); ++i) {
        EXPECT_EQ(figures.GetChild(i)->Owner()->ActiveInHierarchy(), i == std::size_t(child))
            << "figure " << i;
    }
    // One figure per screw character of the store, in its order.
    EXPECT_EQ(figures.ChildCount(), game::SkinSettings().characters.size() + 1);
    // Only a few seconds are played, so the time shown has a zero in the tens of seconds, as in
    // 00:02. The search looks anywhere in the text because a localized phrase comes first; rfind
    // with position 0 below then checks that the text begins with that phrase.
    EXPECT_NE(ui->completeTimeText->text.find("00:0"), std::string::npos)
        << ui->completeTimeText->text;
    EXPECT_EQ(ui->completeTimeText->text.rfind(engine::Texts().Text("IttakesID"), 0), 0u);
    EXPECT_FALSE(Shown(ui->continueBtn)) << "continue waits for the rest of the sequence";
    RunSeconds(ui->winDelay * 0.5f + 0.1f);
    ASSERT_TRUE(Shown(ui->continueBtn));

    Click(ui->continueBtn);
    EXPECT_EQ(ui->uICanvas->renderMode, engine::CanvasRenderMode::ScreenSpaceOverlay);
    ASSERT_NE(Chest(), nullptr);
    EXPECT_TRUE(Chest()->Owner()->ActiveInHierarchy());
    RunSeconds(1.3f);
    // Start(3) plus the completion makes the level number 4, the second of the three steps (3, 4,
    // 5) to the first chest.
    EXPECT_EQ(ChestText(), std::optional<std::string>("2/3"));
}

// Skins 0 and 1 both show child 1; child 0 is never shown.
INSTANTIATE_TEST_SUITE_P(Skins, LevelEndFigureTest,
                         testing::Values(FigureCase{0, 1}, FigureCase{1, 1}, FigureCase{3, 3},
                                         FigureCase{12, 12}));

// `level` is given to the chest as its debug level. No `text` means the filler screen stays
// hidden, `fill` is the bar's final share, and `opens` tells whether the reward popup comes
// instead of the continue button.
struct ChestCase {
    int level;
    std::optional<std::string> text;
    float fill;
    bool opens;
};

class LevelEndChestTest : public LevelEndTest, public testing::WithParamInterface<ChestCase> {};

TEST_P(LevelEndChestTest, ChestProgressFollowsTheLevelNumber) {
    const ChestCase& c = GetParam();
    Start(0);
    UIManager* ui = Ui();
    CompleteChest* chest = Chest();
    ASSERT_NE(chest, nullptr);
    int moveOn = 0;
    // The listener must be added before the chest is activated: for a level with nothing to show,
    // the event fires inside SetActive(true), before any frame runs.
    chest->OnChestRewardNotAvailableTask.AddListener([&] { ++moveOn; });
    const int counter = CompleteChest::RewardCounter();
    // With isDebug set the chest works from `lvl` instead of the saved level number, which Start
    // left at 0. Both must be set before the activation that starts the chest.
    chest->isDebug = true;
    chest->lvl = c.level;
    chest->Owner()->SetActive(true);
    if (!c.text) {
        EXPECT_EQ(moveOn, 1) << "nothing to show: the game moves on at once";
        Frame();
        EXPECT_EQ(ChestText(), std::nullopt);
    } else {
        EXPECT_EQ(moveOn, 0);
        // The checks follow the chest's own timing: the text is up by 0.3 s, the bar is full and
        // continue decided by 1.3 s, and the popup is open by 2.5 s.
        RunSeconds(0.3f);
        EXPECT_EQ(ChestText(), c.text);
        RunSeconds(1.0f);
        EXPECT_NEAR(chest->fillBar->FillAmount(), c.fill, 1e-4);
        EXPECT_EQ(Shown(chest->continueBtn), !c.opens);
        RunSeconds(1.2f);
        EXPECT_EQ(Shown(chest->chestRewardPopup), c.opens);
        // Tests for a change rather than for one more, because the counter goes back to 0 after
        // the last reward of the cycle.
        EXPECT_EQ(CompleteChest::RewardCounter() != counter, c.opens);
        // An opened chest has no continue button and moves on by its claim button instead, which
        // the cycle test below covers.
        if (c.opens) return;
        Click(chest->continueBtn);
        EXPECT_EQ(moveOn, 1);
    }
    // Moving on loads the gameplay scene for the next level.
    RunSeconds(ui->loadingTime + 0.2f);
    EXPECT_NE(Ui(), ui);
}

// The first chest takes three levels, 3 to 5, and each later one five: 6 starts again at 1/5, 10
// opens, 11 is 1/5 once more. Below 3 there is no progress to show.
INSTANTIATE_TEST_SUITE_P(
    LevelNumbers, LevelEndChestTest,
    testing::Values(ChestCase{0, std::nullopt, 0, false}, ChestCase{1, std::nullopt, 0, false},
                    ChestCase{2, std::nullopt, 0, false}, ChestCase{3, "1/3", 1.0f / 3, false},
                    ChestCase{4, "2/3", 2.0f / 3, false}, ChestCase{5, "3/3", 1, true},
                    ChestCase{6, "1/5", 0.2f, false}, ChestCase{9, "4/5", 0.8f, false},
                    ChestCase{10, "5/5", 1, true}, ChestCase{11, "1/5", 0.2f, false},
                    ChestCase{15, "5/5", 1, true}));

TEST_F(LevelEndTest, ChestGrantsTheCycleInOrderAndMendsAnOutOfRangeCounter) {
    Start(0);
    CompleteChest* chest = Chest();
    ASSERT_NE(chest, nullptr);
    // A short cycle of known entries replaces the shipped one, so the totals below do not depend
    // on the content file. It must be in place before the first chest opens.
    chest->chestRewards = {{RewardType::GoldScrew, 5, nullptr},
                           {RewardType::SilverTicket, 2, nullptr},
                           {RewardType::ScrewSkin, 9, game::GameContent::Sprite("mascot_gold")}};
    // Works only for levels at which a chest opens, here multiples of 5; 2.5 s covers the filling
    // bar and the popup.
    auto openAt = [&](int level) {
        chest->isDebug = true;
        chest->lvl = level;
        chest->Owner()->SetActive(true);
        RunSeconds(2.5f);
        EXPECT_TRUE(Shown(chest->chestRewardPopup));
    };
    // Hides both by hand instead of claiming, which would load the next level and replace this
    // chest. The chest must be inactive for the next SetActive(true) to start it again.
    auto close = [&] {
        chest->chestRewardPopup->SetActive(false);
        chest->Owner()->SetActive(false);
    };
    // The balances are running totals after the step, not what the step adds. Level 20 wraps round
    // to the first entry, so golden goes from 5 to 10 while silver stays at 2.
    struct Step {
        int level;
        int golden, silver, skins;
        const char* amount;
        int counterAfter;
    };
    GameManager::SetCharacterSkinUnlock(1);
    const Step steps[] = {{5, 5, 0, 1, "X5", 1},
                          {10, 5, 2, 1, "X2", 2},
                          {15, 5, 2, 2, "X1", 0},
                          {20, 10, 2, 2, "X5", 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE("level number " + std::to_string(s.level));
        openAt(s.level);
        EXPECT_EQ(GameManager::GoldenScrews(), s.golden);
        EXPECT_EQ(GameManager::SilverCards(), s.silver);
        EXPECT_EQ(GameManager::CharacterSkinUnlock(), s.skins);
        EXPECT_EQ(chest->rewardTxt->text, s.amount);
        EXPECT_EQ(CompleteChest::RewardCounter(), s.counterAfter);
        // The reward and the step of the cycle reached the save together.
        EXPECT_FALSE(engine::Prefs().HasPendingChanges());
        close();
    }
    // The skin entry's icon went into the popup.
    EXPECT_EQ(chest->giftBoxRewardImag->sprite, chest->chestRewards[2].rewardIcon);

    // A counter stored past the end of a cycle that was shortened starts the cycle over.
    CompleteChest::SetRewardCounter(7);
    // The stored 7 is reset to entry 0, not reduced modulo the length: 7 % 3 would be 1 and grant
    // silver. Gold rising from 10 to 15 and the counter ending at 1 prove it.
    openAt(25);
    EXPECT_EQ(GameManager::GoldenScrews(), 15);
    EXPECT_EQ(CompleteChest::RewardCounter(), 1);

    // Claim: the popup and the chest close and the next level loads.
    UIManager* ui = Ui();
    Click(chest->claimRewardBtn);
    EXPECT_FALSE(chest->Owner()->ActiveSelf());
    RunSeconds(ui->loadingTime + 0.2f);
    EXPECT_NE(Ui(), ui);
}

TEST(LevelEndContent, TheShippedCycleCoversTheKindsAndBadEntriesAreNamed) {
    std::string error;
    const auto content = game::LoadLevelEndContent(game::GameContent::Folder(), error);
    ASSERT_TRUE(content) << error;
    ASSERT_GE(content->chestRewards.size(), 5u);
    // Indexed by the enum's value, so the array must stay longer than the highest RewardType that
    // the content uses.
    bool kinds[9] = {};
    for (const auto& r : content->chestRewards) kinds[static_cast<int>(r.rewardType)] = true;
    EXPECT_TRUE(kinds[int(RewardType::GoldScrew)]);
    EXPECT_TRUE(kinds[int(RewardType::SilverTicket)]);
    EXPECT_TRUE(kinds[int(RewardType::BlueTicket)]);
    EXPECT_TRUE(kinds[int(RewardType::ScrewSkin)] || kinds[int(RewardType::BgScreen)] ||
                kinds[int(RewardType::NutSkin)] || kinds[int(RewardType::BoardSkin)]);

    // Each pair is a JSON text and the exact message it must give, starting with the source name
    // "f" and the path of the field. The third text has an empty reward list as well as a zero
    // price; its message names the price, so that field is checked first.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"winDelay":2,"screwAmountToGainTime":10,"timeToAdd":30,"chestRewards":[]})",
         "f: chestRewards: must be a list of at least one reward, got []"},
        {R"({"winDelay":2,"screwAmountToGainTime":10,"timeToAdd":30,"chestRewards":[
            {"rewardType":"Gold","rewardAmount":1,"rewardIcon":"x"}]})",
         "f: chestRewards[0].rewardType: must be a reward type name, got \"Gold\""},
        {R"({"winDelay":2,"screwAmountToGainTime":0,"timeToAdd":30,"chestRewards":[]})",
         "f: screwAmountToGainTime: must be a whole number from 1 to 1000000, got 0"},
        {R"({"winDelay":2,"screwAmountToGainTime":10,"timeToAdd":30,"chestRewards":[
            {"rewardType":"GoldScrew","rewardAmount":0,"rewardIcon":"x"}]})",
         "f: chestRewards[0].rewardAmount: a currency needs at least 1"},
    };
    for (const auto& [json, message] : bad) {
        // A fresh string for each entry, so a message left by the previous one cannot satisfy the
        // comparison.
        std::string e;
        EXPECT_FALSE(game::ParseLevelEndContent(nlohmann::json::parse(json), "f", e));
        EXPECT_EQ(e, message);
    }
}

}  // namespace
