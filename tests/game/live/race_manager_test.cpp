// The races as a player meets them: the real main menu with the race manager built from the
// shipped races.json, headless, buttons pressed through the script driver. A completed level or
// sub-level is what the level end does: the player's count up by one, then the manager's update.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/log.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/device/random.hpp"
#include "game/live/race_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/scenes/race_builder.hpp"
#include "tests/game/menu/main_menu_fixture.hpp"

namespace {

using game::RaceManager;
using game::RaceType;

class Races : public menu_test::MainMenu {
  protected:
    void SetUp() override {
        MainMenu::SetUp();
        game::InstallRaceManagerLookup();
        engine::DeviceClock::Set(*engine::DeviceClock::Parse("2026-03-01 10:00:00"));
        engine::Random::Reseed(7);
        game::GameManager::SetNormalLevelNumber(5);
    }
    void TearDown() override {
        engine::DeviceClock::Reset();
        MainMenu::TearDown();
    }

    RaceManager* Race() const { return RaceManager::Instance(); }
    bool Shown(const std::string& path) const {
        engine::SceneObject* o = eng.Find("RaceManager/" + path);
        return o && o->ActiveInHierarchy();
    }
    std::string RaceText(const std::string& path) const {
        engine::SceneObject* o = eng.Find("RaceManager/" + path);
        const auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    std::string Press(const std::string& path) { return Run("click RaceManager/" + path); }
    /// Opens the race from the menu's race button, after closing a race panel left open.
    void OpenRace() {
        for (const std::string kind : {"ballon", "screw"}) {
            if (Shown(kind + "RacePanel")) {
                ASSERT_EQ(Press(kind + "RacePanel/" + kind + "RacePanelCloseBtn"), "");
            }
        }
        Seconds(0.6f);
        ASSERT_EQ(Click("ballonRace"), "");
        Frames(1);
    }
    /// The menu opened and the current kind's race joined.
    void Join() {
        OpenRace();
        const bool screw = RaceManager::isBallonRace() == false;
        ASSERT_EQ(Press(screw ? "screwJoinPanel/startBtn" : "ballonJoinPanel/startBtn"), "");
        Frames(1);
    }
    static void CompleteSubLevel() { RaceManager::Instance()->UpdateCharacterLevel(false); }
    static void CompleteLevel() {
        RaceManager::SetPlayerStartLevel(RaceManager::playerStartLevel() + 1);
        RaceManager::Instance()->UpdateCharacterLevel(true);
        RaceManager::Instance()->resetRankAssigning();
    }
    game::RaceCharacter* Racer(std::size_t i) const { return Race()->Racers().at(i).Get(); }
    game::RaceCharacter* Computer(std::size_t i) const {
        for (const auto& r : Race()->Racers()) {
            if (r && !r->isPlayer && i-- == 0) return r.Get();
        }
        return nullptr;
    }
    int AdvancedComputers() const {
        int n = 0;
        for (const auto& r : Race()->Racers()) n += !r->isPlayer && r->noOfCompletedLevels() > 0;
        return n;
    }
    /// Wins the running race through its last level and claims it from the menu.
    void WinAndClaim() {
        const int target = RaceManager::LevelsToWinRace();
        RaceManager::SetPlayerStartLevel(target - 1);
        CompleteLevel();
        OpenRace();
        const bool screw = Race()->GetRaceType() == RaceType::Screw;
        ASSERT_TRUE(Shown(screw ? "screwFinishPanel" : "ballonFinishPanel"));
        ASSERT_EQ(Press(screw ? "screwFinishPanel/claimBtn" : "ballonFinishPanel/claimBtn"), "");
    }
};

TEST_F(Races, AFreshInstallJoinsABalloonRaceToThreeWithTheFirstRewardAndAThreeHourClock) {
    Open();
    OpenRace();
    ASSERT_TRUE(Shown("ballonJoinPanel"));
    EXPECT_EQ(RaceText("ballonJoinPanel/winRaceIntoText"),
              "Win 3 games in a row before your opponents and get rewards!");
    EXPECT_EQ(RaceText("ballonJoinPanel/rewardBox/rewardAmount"), "X50");
    ASSERT_EQ(Press("ballonJoinPanel/startBtn"), "");
    EXPECT_TRUE(Shown("ballonRacePanel"));
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown("ballonJoinPanel"));
    EXPECT_EQ(Race()->GetRaceType(), RaceType::Balloon);
    EXPECT_EQ(RaceManager::LevelsToWinRace(), 3);
    EXPECT_EQ(RaceManager::RewardIndex(), 0);
    EXPECT_EQ(RaceText("ballonRacePanel/timeLeftText"), "2H59m");
    EXPECT_EQ(engine::Prefs().GetString("raceEndTime"), "2026-03-01 13:00:00");
    ASSERT_TRUE(engine::DeviceClock::Advance(60));
    Seconds(1.1f);
    EXPECT_EQ(RaceText("ballonRacePanel/timeLeftText"), "2H58m");

    // The player is "You"; every computer racer keeps a name drawn from the list.
    const std::vector<std::string>& names = Race()->aiNames;
    for (std::size_t i = 0; i < Race()->Racers().size(); ++i) {
        game::RaceCharacter* r = Racer(i);
        const std::string shown = Race()->nameText.at(i)->text;
        if (r->isPlayer) {
            EXPECT_EQ(r->characterName(), "You");
            EXPECT_EQ(shown, "You");
        } else {
            EXPECT_NE(std::find(names.begin(), names.end(), r->characterName()), names.end())
                << r->ID << " '" << r->characterName() << "'";
            EXPECT_EQ(shown, r->characterName());
        }
    }
}

TEST_F(Races, ATieAtTheTargetIsThePlayersWinAndLeavesTheNextRaceRunning) {
    Open();
    Join();
    // A computer racer reached 3 during this level's normal part; the player finishes it.
    Computer(0)->SetNoOfCompletedLevels(3);
    RaceManager::SetPlayerStartLevel(2);
    CompleteLevel();
    OpenRace();
    EXPECT_TRUE(Shown("ballonFinishPanel"));
    EXPECT_FALSE(Shown("failPanel"));
    EXPECT_EQ(RaceText("ballonFinishPanel/rewardBox/rewardAmount"), "X50");
    ASSERT_EQ(Press("ballonFinishPanel/claimBtn"), "");
    EXPECT_EQ(game::GameManager::GoldenScrews(), 50);
    EXPECT_EQ(TextOf("goldScrew"), "50");
    EXPECT_FALSE(Race()->isRaceFailed());

    // The next race is a screw race to 6, and it counts the player's levels.
    Join();
    EXPECT_TRUE(Shown("screwRacePanel"));
    CompleteLevel();
    EXPECT_EQ(Race()->Racers().front()->noOfCompletedLevels(), 1);
    EXPECT_EQ(RaceText("statusPanel/raceStatsCard0/levelCompleted"), "1/6");
    EXPECT_TRUE(Shown("statusPanel"));
}

TEST_F(Races, AComputerFinishingDuringASubLevelFailsTheRaceOnlyAtTheNextCompletion) {
    Open();
    Join();
    Computer(1)->SetNoOfCompletedLevels(3);
    CompleteSubLevel();
    EXPECT_FALSE(Race()->isRaceFailed());
    EXPECT_FALSE(Shown("statusPanel"));

    // The player goes home in the hard part: the race is not settled, so nothing is paid.
    OpenRace();
    EXPECT_FALSE(Shown("ballonFinishPanel"));
    EXPECT_FALSE(Shown("failPanel"));
    EXPECT_EQ(game::GameManager::GoldenScrews(), 0);

    RaceManager::SetPlayerStartLevel(1);
    RaceManager::Instance()->UpdateCharacterLevel(true);
    EXPECT_TRUE(Race()->isRaceFailed());
    OpenRace();
    EXPECT_TRUE(Shown("failPanel"));
    EXPECT_FALSE(Shown("ballonRacePanel"));
}

TEST_F(Races, WinsDoubleTheTargetUpToNineAndALossKeepsItAndSwitchesTheKind) {
    Open();
    const struct {
        int target;
        RaceType kind;
    } wins[] = {{3, RaceType::Balloon}, {6, RaceType::Screw}, {9, RaceType::Balloon},
                {9, RaceType::Screw}};
    int reward = 0;
    for (const auto& w : wins) {
        SCOPED_TRACE(w.target);
        Join();
        EXPECT_EQ(Race()->GetRaceType(), w.kind);
        EXPECT_EQ(RaceManager::LevelsToWinRace(), w.target);
        EXPECT_EQ(RaceManager::RewardIndex(), reward);
        WinAndClaim();
        reward = (reward + 1) % static_cast<int>(Race()->Rewards.size());
    }
    // Four wins paid the first four rewards of the cycle: 50 golden screws, 3 silver and 3 blue
    // tickets, one more screw character.
    EXPECT_EQ(game::GameManager::GoldenScrews(), 50);
    EXPECT_EQ(game::GameManager::SilverCards(), 3);
    EXPECT_EQ(game::GameManager::BlueCards(), 3);
    EXPECT_EQ(game::GameManager::CharacterSkinUnlock(), 1);

    // A balloon race lost to a computer racer: the target stays 9, the next race is a screw race.
    Join();
    Computer(0)->SetNoOfCompletedLevels(9);
    CompleteLevel();
    OpenRace();
    ASSERT_TRUE(Shown("failPanel"));
    ASSERT_EQ(Press("failPanel/failBtn"), "");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown("failPanel"));
    EXPECT_FALSE(RaceManager::isRaceStarted());
    EXPECT_EQ(Race()->GetRaceType(), RaceType::Screw);
    EXPECT_EQ(RaceManager::LevelsToWinRace(), 9);
    EXPECT_EQ(RaceManager::playerStartLevel(), 0);
    EXPECT_EQ(game::GameManager::GoldenScrews(), 50);
}

TEST_F(Races, ThreeHoursWithoutFinishingEndInTheFailPanelInAnyScene) {
    Open();
    Join();
    ASSERT_EQ(Press("ballonRacePanel/ballonRacePanelCloseBtn"), "");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Shown("ballonRacePanel"));
    ASSERT_TRUE(eng.LoadSceneNow("Gameplay"));
    Frames(1);
    // The device clock also runs on with real time; a minute short leaves room for a slow run.
    ASSERT_TRUE(engine::DeviceClock::Advance(179 * 60));
    Seconds(1.1f);
    EXPECT_FALSE(Shown("failPanel"));
    ASSERT_TRUE(engine::DeviceClock::Advance(61));
    Seconds(1.1f);
    EXPECT_TRUE(Shown("failPanel"));
    EXPECT_TRUE(Race()->isRaceFailed());
    EXPECT_EQ(engine::LogSink::CountOf("Enter_MyEnable"), 1u) << "the clock alone ended it";
}

TEST_F(Races, EachDrawMovesAtMostOneComputerRacerAndALevelMovesNoRacerTwice) {
    Open();
    Join();
    std::set<int> outcomes;
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::Reseed(seed);
        for (const auto& r : Race()->Racers()) r->SetNoOfCompletedLevels(0);
        RaceManager::SetPlayerStartLevel(0);
        // One completed level with five racers: one draw.
        CompleteLevel();
        const int moved = AdvancedComputers();
        EXPECT_LE(moved, 1);
        outcomes.insert(moved);
        // Every sub-level is one more draw (here more than a level has), yet within one level
        // no computer racer gains twice.
        for (const auto& r : Race()->Racers()) r->SetNoOfCompletedLevels(0);
        RaceManager::SetPlayerStartLevel(0);
        for (int draw = 0; draw < 4; ++draw) CompleteSubLevel();
        CompleteLevel();
        for (const auto& r : Race()->Racers()) {
            if (!r->isPlayer) {
                EXPECT_LE(r->noOfCompletedLevels(), 1) << r->ID;
            }
        }
    }
    EXPECT_EQ(outcomes, (std::set<int>{0, 1})) << "the draw both hits and misses";
    EXPECT_FALSE(Race()->isRaceFailed());
}

TEST_F(Races, AnUnreadableEndTimeEndsTheRaceAsExpiredWithOneWarning) {
    engine::Prefs().SetInt("IsRaceStarted", 1);
    engine::Prefs().SetInt("RaceWinByPlayer", 0);
    engine::Prefs().SetString("raceEndTime", "01/03/2026 13:00");
    Open();
    EXPECT_TRUE(Shown("failPanel"));
    EXPECT_TRUE(Race()->isRaceFailed());
    EXPECT_EQ(engine::LogSink::CountContaining("\"raceEndTime\"", engine::LogLevel::Warning), 1u);
    Seconds(2);
    EXPECT_EQ(engine::LogSink::CountContaining("\"raceEndTime\"", engine::LogLevel::Warning), 1u);
}

TEST_F(Races, TheManagerOutlivesSceneLoadsAndAnotherOneDestroysItself) {
    Open();
    RaceManager* first = Race();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(eng.LoadSceneNow("Gameplay"));
    Frames(1);
    EXPECT_EQ(Race(), first);
    Open();
    EXPECT_EQ(Race(), first);
    EXPECT_EQ(Menu()->mUI.mButtons.ballonRaceJoinCloseBtn->Owner()->GetComponentInParent<RaceManager>(),
              first);
    {
        engine::ConstructionScope scope;
        game::BuildRaceManager(*game::RaceSettings());
    }
    Frames(1);
    std::vector<RaceManager*> all = eng.FindObjectsOfType<RaceManager>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front(), first);
}

}  // namespace
