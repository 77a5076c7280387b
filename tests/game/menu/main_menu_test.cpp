// The main menu scene: its start (balances, background, music, click sounds), the feature
// openings with their lock labels, the race button and the league mark, Play with the
// no-connection notice and the loading screen, and the settings and store openers.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/profile/game_manager.hpp"
#include "tests/game/menu/main_menu_fixture.hpp"

namespace {

using menu_test::MainMenu;
using menu_test::Starts;

// The caption is one above the stored level number, so a profile at 0 reads "Level 1".
TEST_F(MainMenu, AFreshProfileShowsZeroEverywhereTheFirstBackgroundAndLevelOne) {
    Open();
    const game::AllMenuTexts& t = Menu()->mUI.mTexts;
    for (const auto* text : {&t.goldScrew, &t.silverCard, &t.blueCard, &t.storeGoldScrew,
                             &t.storeSilverCard, &t.storeBlueCard}) {
        ASSERT_TRUE(*text);
        EXPECT_EQ((*text)->text, "0") << (*text)->Owner()->Name();
    }
    // Two checks on purpose: the menu shows the first entry of its list, and that entry is the sky
    // picture.
    EXPECT_EQ(Menu()->mUI.mExtras.menuBg->sprite, Menu()->bgSprites.at(0));
    EXPECT_EQ(Menu()->bgSprites.at(0), menu_test::MenuArt().Get("bg_sky"));
    EXPECT_EQ(TextOf("play/level"), "Level 1");
    EXPECT_TRUE(game::SoundManager::Instance()->menuBgSource->IsPlaying());
}

// The balances are set once before the loop, so the checks after it read them from the last menu
// opened. Level number 6 reads as "Level 7".
TEST_F(MainMenu, BalancesAndBackgroundComeFromTheProfile) {
    game::GameManager::SetGoldenScrews(130);
    game::GameManager::SetSilverCards(4);
    game::GameManager::SetBlueCards(12);
    game::GameManager::SetNormalLevelNumber(6);
    struct Case {
        int skin;
        const char* art;
    };
    // A stored choice with no picture falls back to the first one.
    for (const Case c : {Case{2, "bg_sunrise"}, Case{4, "bg_lavender"}, Case{40, "bg_sky"},
                         Case{-1, "bg_sky"}}) {
        // The choice is stored before the menu is loaded, so each case tests what the start step
        // reads. Skins 2 and 4 have pictures of their own; 40 and -1 lie outside the list and give
        // "bg_sky".
        game::GameManager::SetCurrentBgSkin(c.skin);
        Open();
        EXPECT_EQ(Menu()->mUI.mExtras.menuBg->sprite, menu_test::MenuArt().Get(c.art)) << c.skin;
    }
    EXPECT_EQ(TextOf("goldScrew"), "130");
    EXPECT_EQ(TextOf("silverCard"), "4");
    EXPECT_EQ(TextOf("blueCard"), "12");
    EXPECT_EQ(Menu()->mUI.mTexts.storeBlueCard->text, "12");
    EXPECT_EQ(TextOf("play/level"), "Level 7");
}

// The click handlers are invoked directly rather than through the driver, because panels opened by
// earlier entries would cover later buttons. No frame runs inside the loop, so the press on Play
// at its head does not get as far as leaving the menu.
TEST_F(MainMenu, EachButtonPlaysItsClickSoundOnce) {
    Open();
    struct Case {
        const char* button;
        const char* clip;
    };
    // The store openers share one clip, so the table pairs buttons with clips rather than
    // expecting a clip per button.
    const Case cases[] = {
        {"play", "Menu/PlayBtn"},          {"dailyQuest", "Menu/DailyQuestBtn"},
        {"skinStore", "Menu/SkinStoreBtn"}, {"Store", "Menu/StoreBtn"},
        {"blueTicketStore", "Menu/StoreBtn"}, {"silverTicketStore", "Menu/StoreBtn"},
        {"screwTStore", "Menu/StoreBtn"},  {"masterPass", "Menu/MasterPassBtn"},
        {"spinner", "Menu/SpinnerWheelBtn"}, {"ballonRace", "Menu/BallonRaceBtn"},
        {"dailyReward", "Menu/DailyRewardBtn"}, {"currencyStoreClose", "Menu/BackBtn"},
        {"Setting", "Menu/SettingBtn"},
    };
    for (const Case& c : cases) {
        // Without clearing, the shared store clip would be counted again from the earlier buttons.
        audio.mixer.ClearHistory();
        engine::SceneObject* o = eng.Find(std::string("MainMenuManager/") + c.button);
        // A button not found at this direct path is looked for among the manager's descendants.
        if (!o) o = eng.FindObjectOfType<game::MainMenuManager>()->Owner()->FindDescendant(
                c.button, true);
        ASSERT_NE(o, nullptr) << c.button;
        o->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(Starts(audio.mixer, c.clip), 1) << c.button;
    }
}

struct Opening {
    const char* button;
    int requirement;
};

// Tries each feature on both sides of its limit: the race needs 5, so level 4 shows the label and
// opens nothing, while level 5 opens it and shows no label. The requirement itself already counts
// as unlocked.
TEST_F(MainMenu, BelowItsLevelAFeatureShowsItsLockLabelAndOpensNothing) {
    InstallFeatures();
    for (const Opening o : {Opening{"ballonRace", 5}, Opening{"masterPass", 3},
                            Opening{"trophyLeagueBtn", 8}}) {
        race.requirement = 5;
        pass.requirement = 3;
        league.requirement = 8;
        for (int level : {o.requirement - 1, o.requirement}) {
            // The fakes outlive the reloaded menu, so the counts must start from zero for each
            // level.
            race.opened = pass.opened = league.opened = 0;
            game::GameManager::SetNormalLevelNumber(level);
            Open();
            Seconds(0.6f);  // the race button shows after its refresh
            const std::string where = std::string(o.button) + " at " + std::to_string(level);
            // The label is an answer to the tap, so it must still be hidden before it.
            EXPECT_FALSE(Active(std::string(o.button) + "/lockLabel")) << where;
            EXPECT_EQ(Click(o.button), "") << where;
            const bool locked = level < o.requirement;
            EXPECT_EQ(Active(std::string(o.button) + "/lockLabel"), locked) << where;
            if (locked) {
                EXPECT_EQ(TextOf(std::string(o.button) + "/lockLabel/text"),
                          "Unlocks after level " + std::to_string(o.requirement))
                    << where;
            }
            // Summing the three counters also catches another feature opening along with the
            // pressed one.
            EXPECT_EQ(race.opened + pass.opened + league.opened, locked ? 0 : 1) << where;
        }
    }
}

// Level 50 is far above the limits used by the fakes, so a closed feature here comes from its
// missing manager and not from the level. OpenRace is called directly because its button stays
// hidden and could not be pressed.
TEST_F(MainMenu, WithoutFeatureManagersTheRaceButtonStaysHiddenAndOpeningsDoNothing) {
    game::GameManager::SetNormalLevelNumber(50);
    Open();
    Seconds(1);
    EXPECT_FALSE(Active("raceBtnObject"));
    Menu()->OpenRace();
    EXPECT_EQ(Click("masterPass"), "");
    EXPECT_EQ(Click("trophyLeagueBtn"), "");
    EXPECT_FALSE(Active("masterPass/lockLabel"));
    EXPECT_FALSE(Active("trophyLeagueBtn/lockLabel"));
    EXPECT_FALSE(Active("leagueIndicator"));
}

// The close buttons are invoked directly, since no race panel has been opened for a finger to
// reach them. The closed count is not reset, so it must grow by exactly one per button.
TEST_F(MainMenu, RaceCloseButtonsPlayBackAndCloseTheRacePanels) {
    InstallFeatures();
    Open();
    const game::AllMenuButtons& b = Menu()->mUI.mButtons;
    int n = 0;
    for (const auto* close : {&b.ballonRaceJoinCloseBtn, &b.ballonRacePanelCloseBtn,
                              &b.screwRaceJoinCloseBtn, &b.screwRacePanelCloseBtn}) {
        ASSERT_TRUE(*close);
        audio.mixer.ClearHistory();
        (*close)->onClick.Invoke();
        EXPECT_EQ(race.closed, ++n) << (*close)->Owner()->Name();
        EXPECT_EQ(Starts(audio.mixer, "Menu/BackBtn"), 1) << (*close)->Owner()->Name();
    }
}

TEST_F(MainMenu, TheRaceButtonShowsTheRunningRaceAndItsMark) {
    InstallFeatures();
    struct Case {
        game::RaceType type;
        int level;
        bool finished, failed;
        const char* caption;
        bool mark;
    };
    // The mark shows for a finished race, a failed race or a level that reaches the requirement of
    // 5. At level 2 the failed screw race is therefore marked and the one still running is not.
    const Case cases[] = {
        // A finished race is marked even below the race's level.
        {game::RaceType::Balloon, 2, true, false, "Balloon Rise", true},
        {game::RaceType::Screw, 2, false, true, "Screw Race", true},
        {game::RaceType::Screw, 2, false, false, "Screw Race", false},
        {game::RaceType::Balloon, 5, false, false, "Balloon Rise", true},
    };
    for (const Case& c : cases) {
        race.type = c.type;
        race.finished = c.finished;
        race.failed = c.failed;
        game::GameManager::SetNormalLevelNumber(c.level);
        Open();
        EXPECT_FALSE(Active("raceBtnObject")) << "hidden until the refresh has waited";
        Seconds(0.55f);
        ASSERT_TRUE(Active("raceBtnObject")) << c.caption;
        EXPECT_EQ(TextOf("raceBtnObject/caption"), c.caption);
        // The two pictures exclude each other, so both are checked for either type.
        EXPECT_EQ(Active("ballonRaceSprite"), c.type == game::RaceType::Balloon);
        EXPECT_EQ(Active("ScrewRaceSprite"), c.type == game::RaceType::Screw);
        EXPECT_EQ(Active("raceFinishIndicator"), c.mark) << c.caption << " " << c.level;
    }
    // A refresh asked for later hides the button again for its wait.
    Menu()->UpdateRaceBtn();
    EXPECT_FALSE(Active("raceBtnObject"));
    Seconds(0.55f);
    EXPECT_TRUE(Active("raceBtnObject"));
    Menu()->DisableRaceFinishIndicator();
    EXPECT_FALSE(Active("raceFinishIndicator"));
}

// The mark needs two things: the level has reached 8 and no league has started. Level 8 with a
// running league and level 7 without one each break one condition.
TEST_F(MainMenu, TheLeagueMarkShowsHalfASecondInWhileTheLeagueWaitsToBeJoined) {
    InstallFeatures();
    struct Case {
        int level;
        bool started;
        bool mark;
    };
    for (const Case c : {Case{8, false, true}, Case{8, true, false}, Case{7, false, false}}) {
        league.started = c.started;
        game::GameManager::SetNormalLevelNumber(c.level);
        Open();
        // Reads at about 0.4 and 0.6 seconds bracket the half second the mark waits; a mark shown
        // at once would fail the first.
        Seconds(0.4f);
        EXPECT_FALSE(Active("trophyLeagueBtn/leagueIndicator"));
        Seconds(0.2f);
        EXPECT_EQ(Active("trophyLeagueBtn/leagueIndicator"), c.mark) << c.level;
        if (c.mark) {
            audio.mixer.ClearHistory();
            EXPECT_EQ(Click("trophyLeagueBtn"), "");
            // One case has the mark, so the tap happens once in the loop and the count needs no
            // reset.
            EXPECT_EQ(league.opened, 1);
            EXPECT_FALSE(Active("trophyLeagueBtn/leagueIndicator"));
            EXPECT_EQ(Starts(audio.mixer, "Menu/SkinStoreBtn"), 1);
        }
    }
}

// Follows the loading by its clock: at 0.3 seconds the bar is partly filled and the menu is still
// active, at 0.55 the bar is full and the music paused, and by 0.7 the level scene is active. The
// pause therefore comes no later than the full bar.
TEST_F(MainMenu, PlayShowsTheLoadingScreenThenLoadsGameplayWithTheMenuMusicPaused) {
    Open();
    EXPECT_EQ(Click("play"), "");
    EXPECT_TRUE(Active("loadingScreen"));
    // A second tap while loading starts nothing more.
    Menu()->PlayClick();
    Seconds(0.3f);
    auto* bar = Menu()->mUI.mExtras.loadingBar.Get();
    EXPECT_GT(bar->FillAmount(), 0.3f);
    EXPECT_LT(bar->FillAmount(), 0.9f);
    EXPECT_EQ(eng.ActiveSceneName(), "MainMenu");
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_FALSE(game::SoundManager::Instance()->menuBgSource->IsPlaying());
    Seconds(0.15f);
    EXPECT_EQ(eng.ActiveSceneName(), "Gameplay");
    // The extra tap would show up here: a second load would push the handle past 3.
    EXPECT_EQ(eng.ActiveSceneHandle(), 3) << "one load of the menu, one of the level";
}

TEST_F(MainMenu, TheLoadingRunsOnRealTimeWhileGameTimeIsFrozen) {
    Open();
    // Frozen after the menu has opened, so the loading is what gets tested. The wait of 0.7
    // seconds is the total the test above takes to reach the level.
    engine::Time::SetTimeScale(0);
    EXPECT_EQ(Click("play"), "");
    Seconds(0.7f);
    EXPECT_EQ(eng.ActiveSceneName(), "Gameplay");
}

// The notice needs both an ad setting that demands a connection and a device that is offline. The
// first tap must stop there, and the second, made with the notice still up, must close it and
// play.
TEST_F(MainMenu, WithoutAConnectionPlayShowsTheNoticeAndATapAfterItReturnsPlays) {
    game::AdManagers::SetConfigLookup([this] { return &adSettings; });
    engine::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Open();
    EXPECT_EQ(Click("play"), "");
    EXPECT_TRUE(Active("NetPanel"));
    EXPECT_FALSE(Active("loadingScreen"));
    // Longer than the 0.7 seconds a normal loading takes, so a load started behind the notice
    // would be seen.
    Seconds(1);
    EXPECT_EQ(eng.ActiveSceneName(), "MainMenu");
    // Mobile data is enough; the menu does not insist on a local network.
    engine::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Click("play"), "");
    EXPECT_FALSE(Active("NetPanel"));
    Seconds(1);
    EXPECT_EQ(eng.ActiveSceneName(), "Gameplay");
}

// Offline as in the test above, with the setting alone changed, so the missing notice can be put
// down to the setting.
TEST_F(MainMenu, AdSettingsThatDoNotAskForAConnectionLetPlayGoOffline) {
    adSettings.requireConnection = false;
    game::AdManagers::SetConfigLookup([this] { return &adSettings; });
    engine::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Open();
    EXPECT_EQ(Click("play"), "");
    EXPECT_FALSE(Active("NetPanel"));
    Seconds(1);
    EXPECT_EQ(eng.ActiveSceneName(), "Gameplay");
}

// The menu is hidden and silent as soon as the call returns, before a frame has run; the scene
// change follows on the next frame, without the wait Play has.
TEST_F(MainMenu, TheMiniGameLeavesWithTheMenuHiddenAndItsMusicPaused) {
    Open();
    Menu()->loadMiniGame();
    EXPECT_FALSE(Active("play"));
    EXPECT_FALSE(game::SoundManager::Instance()->menuBgSource->IsPlaying());
    Frames(1);
    EXPECT_EQ(eng.ActiveSceneName(), "MiniGame");
}

TEST_F(MainMenu, SettingOpensTheSettingsPanelAndItsCloseButtonClosesIt) {
    Open();
    EXPECT_FALSE(Active("SettingPanel"));
    EXPECT_EQ(Click("Setting"), "");
    EXPECT_TRUE(Active("SettingPanel"));
    // The open panel takes the pointer, so the driver refuses the press on the button beneath it.
    EXPECT_NE(Click("play").find("covered"), std::string::npos);
    EXPECT_EQ(Click("closeBtn"), "");
    // Hidden once its closing pop is over; the menu takes the pointer at once.
    EXPECT_TRUE(Active("SettingPanel"));
    // Pressed while the closing pop still runs: the panel is active but no longer blocks the menu,
    // so this press must get through and leave the panel open.
    EXPECT_EQ(Click("Setting"), "");
    EXPECT_TRUE(Active("SettingPanel"));
    EXPECT_EQ(Click("closeBtn"), "");
    // Enough time for the closing pop to end and hide the panel; the press after it checks opening
    // from the fully closed state.
    Seconds(0.2f);
    EXPECT_FALSE(Active("SettingPanel"));
    EXPECT_EQ(Click("Setting"), "");
    EXPECT_TRUE(Active("SettingPanel"));
}

}  // namespace
