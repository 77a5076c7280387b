// How a level part ends in the whole "Gameplay" scene, played with taps on a one-plank board: a
// plank landing after the time ran out, panels closed during the win tick or before the failure
// panel, the loading panel, restarts, the chest and the level counter across a restart of the
// program on a real save file, and stored values at the ends of their range.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/live/complete_chest.hpp"
#include "game/profile/reward_type.hpp"
#include "game/puzzle/level_complete_trigger.hpp"
#include "game/puzzle/puzzle_probe.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "tests/game/flow/gameplay_screen_fixture.hpp"

namespace {

using game::CompleteChest;
using game::GameManager;
using game::LevelType;
using game::UIManager;
namespace fs = std::filesystem;

/// More levels than the screen fixture's six, so that the level counter never wraps in a test.
constexpr int kManyLevels = 12;

class PartEnd : public screen_test::GameplayScreen {
  protected:
    PartEnd() {
        game::RegisterPuzzleScriptCommands(driver);
        auto levels = std::make_shared<std::vector<game::LevelContent>>(*screen_test::Levels());
        while (static_cast<int>(levels->size()) < kManyLevels) levels->push_back(levels->front());
        game::RegisterGameplayScene(eng, levels);
    }

    /// Lifts both of the plank's screws into the free holes; the plank then falls.
    void FreeThePlank() {
        for (const char* line : {"tap-hole 0", "tap-hole 2", "tap-hole 1", "tap-hole 3"}) {
            ASSERT_EQ(Run(line), "") << line;
            Frames(2);
        }
    }
    /// Lifts the plank's last screw: the next tap on hole 3 lets the plank fall.
    void LiftAllButTheLastMove() {
        for (const char* line : {"tap-hole 0", "tap-hole 2", "tap-hole 1"}) {
            ASSERT_EQ(Run(line), "") << line;
            Frames(2);
        }
    }
    int Fallen() const {
        const game::PuzzleView v = game::CurrentPuzzle();
        return v.trigger ? v.trigger->currentBlocks : -1;
    }
    /// Runs until the plank has landed in the trigger (at most five seconds).
    void UntilLanded() {
        for (int i = 0; i < 300 && Fallen() < 1; ++i) Frames(1);
        ASSERT_EQ(Fallen(), 1) << "the plank never landed";
    }
    /// The time runs out now, as the countdown's last tick would do it.
    void TimeRunsOut() {
        Timer()->timer = 1;
        Timer()->DecreaseTime();
    }
    /// Starts the part: a later hard part waits for its panel's continue.
    void StartPlay(int index, LevelType type) {
        Play(index, type);
        if (type == LevelType::HardChallange && index >= 5) {
            ASSERT_EQ(Click("continueBtnHlw"), "");
        } else if (type == LevelType::HardChallange) {
            Seconds(1.6f);
        }
        ASSERT_TRUE(TapsOn());
        ASSERT_TRUE(Ticking());
    }
    /// Runs frames until the scene has been loaded again (at most `seconds`).
    bool UntilReloaded(UIManager* old, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && Ui() == old; ++i) Frames(1);
        Frames(3);
        return Ui() != nullptr && Ui() != old;
    }
    game::LevelManager* Manager() const { return eng.FindObjectOfType<game::LevelManager>(); }
    CompleteChest* Chest() const {
        UIManager* ui = Ui();
        return ui && ui->referenceManager ? ui->referenceManager->CompleteChest() : nullptr;
    }
    static int Spins() { return engine::Prefs().GetInt("SpinnerLevelsCompleted", 0); }
};

// --- a plank landing after the time ran out -------------------------------------------------------

struct LateCase {
    const char* name;
    int index;
    LevelType type;
    bool buyTime;  // else retry
};

class LateLanding : public PartEnd, public testing::WithParamInterface<LateCase> {};

TEST_P(LateLanding, CompletesNothingWhileFailedAndCompletesAtOnceWhenTimeIsBought) {
    const LateCase& c = GetParam();
    StartPlay(c.index, c.type);
    UIManager* ui = Ui();
    GameManager::SetGoldenScrews(ui->screwAmountToGainTime);
    LiftAllButTheLastMove();
    ASSERT_EQ(Run("tap-hole 3"), "");
    ASSERT_EQ(Fallen(), 0) << "the plank must still be falling when the time runs out";
    TimeRunsOut();
    ASSERT_TRUE(ui->failed);
    UntilLanded();
    Seconds(2);

    // Behind the failure panel nothing moved on.
    ASSERT_EQ(Ui(), ui) << "the scene was reloaded";
    EXPECT_TRUE(Shown(ui->levelFailPanel));
    EXPECT_FALSE(Shown(ui->tickPanel));
    EXPECT_FALSE(ui->completed);
    EXPECT_EQ(GameManager::NormalLevelNumber(), c.index);
    EXPECT_EQ(GameManager::SubLevelNumber, 0);
    EXPECT_EQ(GameManager::Instance().currentLeveltype, c.type);

    if (!c.buyTime) {
        ASSERT_EQ(Click("retryChallegeBtn"), "");
        ASSERT_TRUE(UntilReloaded(ui, 3));
        EXPECT_EQ(Manager()->levelNo, c.index);
        EXPECT_EQ(Manager()->mainLevelType, LevelType::Normal);
        EXPECT_EQ(GameManager::NormalLevelNumber(), c.index);
        return;
    }
    // The board is clear: the bought time completes the part at once.
    ASSERT_EQ(Click("useScrewToAddTimeBtn"), "");
    EXPECT_EQ(GameManager::GoldenScrews(), 0);
    Frames(1);
    EXPECT_TRUE(Shown(ui->tickPanel));
    EXPECT_FALSE(Ticking());
    EXPECT_FALSE(TapsOn());
    if (c.type == LevelType::Normal) {
        ASSERT_TRUE(UntilReloaded(ui, 2));
        EXPECT_EQ(Manager()->mainLevelType, LevelType::HardChallange);
        EXPECT_EQ(Manager()->levelNo, c.index);
    } else {
        EXPECT_TRUE(ui->completed);
        EXPECT_EQ(GameManager::NormalLevelNumber(), c.index + 1);
        Seconds(ui->winDelay + 0.2f);
        EXPECT_TRUE(Shown(ui->completePanel));
        EXPECT_EQ(Spins(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, LateLanding,
    testing::Values(LateCase{"NormalBuysTime", 2, LevelType::Normal, true},
                    LateCase{"HardBuysTime", 6, LevelType::HardChallange, true},
                    LateCase{"HardRetries", 6, LevelType::HardChallange, false}),
    [](const testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

// --- panels closed while the part has ended -------------------------------------------------------

struct PanelCase {
    const char* name;
    const char* open;   // pressed before the part ends
    const char* close;  // pressed after it ended
};

const PanelCase kPanels[] = {
    {"HudStore", "silverTicketStoreBtn", "silverTicketStoreCloseBtn"},
    {"PowerUpPanel", "hammerPwrbtn", "boosterPanelCloseBtn"},
};

class PanelAfterEnd : public PartEnd, public testing::WithParamInterface<PanelCase> {};

TEST_P(PanelAfterEnd, ClosedDuringTheWinTickItResumesNeitherTimerNorTaps) {
    const PanelCase& c = GetParam();
    StartPlay(6, LevelType::HardChallange);
    UIManager* ui = Ui();
    FreeThePlank();
    ASSERT_EQ(Fallen(), 0);
    ASSERT_EQ(Click(c.open), "");
    UntilLanded();
    ASSERT_TRUE(ui->completed);
    ASSERT_TRUE(Shown(ui->tickPanel));
    Timer()->timer = 2;
    ASSERT_EQ(Click(c.close), "");
    EXPECT_FALSE(Ticking());
    EXPECT_FALSE(TapsOn());
    // A countdown left running would fail the won level behind its completion panel.
    Seconds(ui->winDelay + 2);
    EXPECT_FALSE(ui->failed);
    EXPECT_EQ(services.analytics.CountOf("gameplay_lvl_failed_7"), 0u);
    EXPECT_TRUE(Shown(ui->completePanel));
    EXPECT_FALSE(Shown(ui->levelFailPanel));
    EXPECT_FALSE(TapsOn());
}

TEST_P(PanelAfterEnd, ClosedInTheSecondBeforeTheFailurePanelItResumesNothing) {
    const PanelCase& c = GetParam();
    StartPlay(2, LevelType::Normal);
    UIManager* ui = Ui();
    ASSERT_EQ(Click(c.open), "");
    TimeRunsOut();
    ASSERT_TRUE(ui->failed);
    ASSERT_EQ(Click(c.close), "");
    EXPECT_FALSE(Ticking());
    EXPECT_FALSE(TapsOn());
    // Nothing on the HUD opens or starts anything before the failure panel is up.
    EXPECT_EQ(Run(std::string("click-if UIManager/") + c.open), "");
    EXPECT_EQ(Run(std::string("click-if UIManager/") + c.close), "");
    EXPECT_FALSE(Ticking());
    EXPECT_FALSE(TapsOn());
    Seconds(1.1f);
    EXPECT_TRUE(Shown(ui->levelFailPanel));
    EXPECT_FALSE(Ticking());
    EXPECT_FALSE(TapsOn());
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelAfterEnd, testing::ValuesIn(kPanels),
    [](const testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

TEST_F(PartEnd, PauseDuringTheWinTickCannotSkipTheCompletionAndItsChest) {
    // Completing the level at index 4 moves the player to level number 5: the first chest.
    StartPlay(4, LevelType::HardChallange);
    UIManager* ui = Ui();
    FreeThePlank();
    UntilLanded();
    ASSERT_TRUE(Shown(ui->tickPanel));
    EXPECT_EQ(Run("click-if UIManager/PauseBtn"), "");
    EXPECT_EQ(Run("click-if UIManager/restartBtn"), "");
    EXPECT_EQ(Run("click-if UIManager/homebtn"), "");
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    Seconds(ui->winDelay + 0.2f);
    ASSERT_EQ(Ui(), ui) << "the scene was left before the completion";
    EXPECT_TRUE(Shown(ui->completePanel));
    EXPECT_EQ(Spins(), 1);
    ASSERT_EQ(Click("continueBtn"), "");
    Seconds(2.5f);
    ASSERT_NE(Chest(), nullptr);
    EXPECT_TRUE(Shown(Chest()->chestRewardPopup));
    EXPECT_EQ(GameManager::GoldenScrews(), Chest()->chestRewards[0].rewardAmount);
}

// --- the loading panel ---------------------------------------------------------------------------

struct LoadCase {
    const char* name;
    int index;
    LevelType type;
    std::vector<const char*> clicks;
};

class BehindTheLoadingPanel : public PartEnd, public testing::WithParamInterface<LoadCase> {};

TEST_P(BehindTheLoadingPanel, NeitherTimerNorTapsRun) {
    const LoadCase& c = GetParam();
    GameManager::SetSilverCards(1);
    StartPlay(c.index, c.type);
    UIManager* ui = Ui();
    for (const char* button : c.clicks) ASSERT_EQ(Click(button), "") << button;
    ASSERT_TRUE(Shown(ui->loadingPanel));
    const int left = Timer()->timer;
    for (int i = 0; i < 100 && Ui() == ui; ++i) {
        ASSERT_FALSE(Ticking()) << "frame " << i;
        ASSERT_FALSE(TapsOn()) << "frame " << i;
        Frames(1);
    }
    EXPECT_EQ(Timer()->timer, left);
    // A screw tapped while the panel shows stays where it is.
    EXPECT_EQ(Run("tap-hole 0"), "");
    Frames(2);
    EXPECT_EQ(game::CurrentPuzzle().LiftedScrew(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, BehindTheLoadingPanel,
    testing::Values(
        LoadCase{"RestartPowerUp", 6, LevelType::HardChallange,
                 {"restartPwrbtn", "boosterPanelUseTicketBtn"}},
        LoadCase{"PauseRestart", 2, LevelType::Normal, {"PauseBtn", "restartBtn"}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// --- restarts ------------------------------------------------------------------------------------

TEST_F(PartEnd, EveryNormalPartWonAfterRestartingTheHardPartLeadsToTheHardPart) {
    StartPlay(2, LevelType::Normal);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        UIManager* ui = Ui();
        FreeThePlank();
        UntilLanded();
        ASSERT_TRUE(UntilReloaded(ui, 2));
        ASSERT_EQ(Manager()->mainLevelType, LevelType::HardChallange);
        EXPECT_EQ(GameManager::SubLevelNumber, 1);
        Seconds(1.6f);
        ui = Ui();
        ASSERT_EQ(Click("PauseBtn"), "");
        ASSERT_EQ(Click("restartBtn"), "");
        EXPECT_EQ(GameManager::SubLevelNumber, 0);
        ASSERT_TRUE(UntilReloaded(ui, 3));
        ASSERT_EQ(Manager()->mainLevelType, LevelType::Normal);
    }
}

// --- across a restart of the program -------------------------------------------------------------

/// A save folder with the real store on it; "killing" the program drops the store unflushed.
class SavedPartEnd : public PartEnd {
  protected:
    SavedPartEnd() {
        dir = fs::path(testing::TempDir()) /
              ("part-end-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Launch();
    }
    ~SavedPartEnd() override {
        engine::SetPrefs(nullptr);
        store.reset();
        fs::remove_all(dir);
    }
    /// A new run of the program on the same folder: a fresh store and fresh run-time values.
    void Launch() {
        store = std::make_unique<engine::PrefsStore>();
        ASSERT_EQ(store->Open(dir), engine::OpenResult::Ok);
        engine::SetPrefs(store.get());
        GameManager::SubLevelNumber = 0;
        GameManager::CurrentCollectedSticks = 0;
        GameManager::Instance().currentLeveltype = LevelType::Normal;
    }
    /// The program stops without a chance to flush.
    void Kill() {
        engine::SetPrefs(nullptr);
        store.reset();
    }
    /// The program is closed: the store is flushed on the way out.
    void Close() {
        ASSERT_TRUE(store->Flush());
        Kill();
    }
    /// An integer entry as the save file on disk holds it, read with SQLite itself.
    std::optional<long long> OnDisk(const std::string& key) const {
        sqlite3* db = nullptr;
        const std::string file = (dir / "prefs.db").string();
        std::optional<long long> out;
        sqlite3_stmt* row = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &row, nullptr) ==
                SQLITE_OK) {
            sqlite3_bind_text(row, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(row) == SQLITE_ROW && sqlite3_column_type(row, 0) == SQLITE_INTEGER) {
                out = sqlite3_column_int64(row, 0);
            }
        }
        sqlite3_finalize(row);
        sqlite3_close(db);
        return out;
    }
    /// Plays the hard part of the level at `index` until the completion panel's continue shows.
    void WinTheLevel(int index) {
        StartPlay(index, LevelType::HardChallange);
        UIManager* ui = Ui();
        FreeThePlank();
        UntilLanded();
        Seconds(ui->winDelay + 0.3f);
        ASSERT_TRUE(Visible(ui->continueBtn));
    }

    fs::path dir;
    std::unique_ptr<engine::PrefsStore> store;
};

TEST_F(SavedPartEnd, ACompletedLevelIsOnDiskWhenItsCompletionPanelShows) {
    WinTheLevel(2);
    EXPECT_EQ(OnDisk("NormalLevelNumber"), 3);
    EXPECT_EQ(OnDisk("SpinnerLevelsCompleted"), 1);
    Kill();
    Launch();
    EXPECT_EQ(GameManager::NormalLevelNumber(), 3);
    EXPECT_EQ(Spins(), 1);
}

TEST_F(SavedPartEnd, AChestEarnedBeforeTheProgramClosedIsPaidOnceAfterItStartsAgain) {
    // Closed on the completion panel of the level that earns the first chest.
    WinTheLevel(4);
    ASSERT_EQ(GameManager::NormalLevelNumber(), 5);
    Close();

    Launch();
    WinTheLevel(5);
    const int reward = Chest()->chestRewards[0].rewardAmount;
    const int balance = GameManager::GoldenScrews();
    ASSERT_EQ(Click("continueBtn"), "");
    Seconds(2.5f);
    EXPECT_TRUE(Shown(Chest()->chestRewardPopup));
    EXPECT_EQ(GameManager::GoldenScrews(), balance + reward);
    EXPECT_EQ(CompleteChest::RewardCounter(), 1);
    EXPECT_EQ(Chest()->numberText->text, "5/5");
    UIManager* ui = Ui();
    ASSERT_EQ(Run("click CompleteChest/claimRewardBtn"), "");
    ASSERT_TRUE(UntilReloaded(ui, 3));

    // Paid once: the next level shows the ordinary progress and grants nothing.
    WinTheLevel(6);
    ASSERT_EQ(Click("continueBtn"), "");
    Seconds(2.5f);
    EXPECT_FALSE(Shown(Chest()->chestRewardPopup));
    EXPECT_EQ(Chest()->numberText->text, "2/5");
    EXPECT_EQ(GameManager::GoldenScrews(), balance + reward);
    EXPECT_EQ(CompleteChest::RewardCounter(), 1);
}

// --- stored values at the ends of their range ----------------------------------------------------

struct StoredLevelCase {
    const char* name;
    int stored;
    const char* shown;
    int warnings;
    int afterCompletion;
};

class StoredLevel : public PartEnd, public testing::WithParamInterface<StoredLevelCase> {};

TEST_P(StoredLevel, IsShownAndAdvancedWithoutOverflow) {
    const StoredLevelCase& c = GetParam();
    GameManager::SetNormalLevelNumber(c.stored);
    engine::LogSink::Clear();
    StartPlay(c.stored, LevelType::Normal);
    UIManager* ui = Ui();
    EXPECT_EQ(ui->levelNoText->text, c.shown);
    std::size_t warnings = 0;
    for (const auto& line : engine::LogSink::Lines()) {
        warnings += line.level == engine::LogLevel::Warning &&
                    line.text.find("NormalLevelNumber") != std::string::npos;
    }
    EXPECT_EQ(warnings, static_cast<std::size_t>(c.warnings));
    // The first level hides the power-up buttons.
    EXPECT_EQ(Visible(ui->hammerPwrbtn), c.stored > 0);

    GameManager::Instance().currentLeveltype = LevelType::HardChallange;
    GameManager::SubLevelNumber = 1;
    game::GameController::changeGameState().Raise(game::GameState::Complete);
    EXPECT_EQ(GameManager::NormalLevelNumber(), c.afterCompletion);
    Seconds(ui->winDelay + 0.3f);
    EXPECT_EQ(Spins(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, StoredLevel,
    testing::Values(StoredLevelCase{"Highest", INT_MAX, "Level 2147483647", 0, INT_MAX},
                    StoredLevelCase{"Negative", -7, "Level 1", 1, 1},
                    StoredLevelCase{"Lowest", INT_MIN, "Level 1", 1, 1}),
    [](const testing::TestParamInfo<StoredLevelCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(PartEnd, CountersAndBalancesStopAtTheLargestNumber) {
    struct Case {
        game::RewardType type;
        const char* key;
        int before;
        int amount;
        int after;
    };
    const Case cases[] = {
        {game::RewardType::GoldScrew, "GoldenScrews", INT_MAX - 5, 25, INT_MAX},
        {game::RewardType::SilverTicket, "SilverCards", INT_MAX, 1, INT_MAX},
        {game::RewardType::BlueTicket, "BlueCards", INT_MAX - 1, 1, INT_MAX},
        {game::RewardType::ScrewSkin, "CharacterSkinUnlock", INT_MAX, 1, INT_MAX},
        {game::RewardType::BgScreen, "BgSkinUnlock", INT_MAX, 1, INT_MAX},
        {game::RewardType::NutSkin, "NutSkinUnlock", INT_MAX, 1, INT_MAX},
        {game::RewardType::BoardSkin, "BoardSkinUnlock", INT_MAX, 1, INT_MAX},
        {game::RewardType::GoldScrew, "GoldenScrews", INT_MIN + 2, -5, INT_MIN},
        {game::RewardType::GoldScrew, "GoldenScrews", 7, 25, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::Prefs().SetInt(c.key, c.before);
        game::GrantReward(c.type, c.amount);
        EXPECT_EQ(engine::Prefs().GetInt(c.key, 0), c.after);
    }

    // Through the game: a chest grant, a power-up bought and the lucky spin's count.
    StartPlay(2, LevelType::Normal);
    UIManager* ui = Ui();
    GameManager::SetSilverCards(3);
    GameManager::SetHammerPowerUp(INT_MAX);
    ASSERT_EQ(Click("hammerPwrbtn"), "");
    ASSERT_EQ(Click("boosterPanelUseTicketBtn"), "");
    EXPECT_EQ(GameManager::HammerPowerUp(), INT_MAX);
    EXPECT_EQ(GameManager::SilverCards(), 2);

    engine::Prefs().SetInt("SpinnerLevelsCompleted", INT_MAX);
    GameManager::SetGoldenScrews(INT_MAX - 3);
    GameManager::Instance().currentLeveltype = LevelType::HardChallange;
    game::GameController::changeGameState().Raise(game::GameState::Complete);
    Seconds(ui->winDelay + 0.3f);
    EXPECT_EQ(Spins(), INT_MAX);
    CompleteChest* chest = Chest();
    ASSERT_NE(chest, nullptr);
    chest->isDebug = true;
    chest->lvl = 5;
    chest->Owner()->SetActive(true);
    Seconds(2.5f);
    ASSERT_TRUE(Shown(chest->chestRewardPopup));
    EXPECT_EQ(GameManager::GoldenScrews(), INT_MAX);
}

}  // namespace
