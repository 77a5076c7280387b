/*
 * Checks how a level is picked, timed, announced and advanced, by setting the stored profile
 * values, creating a LevelManager and reading what it exposes. The first group loads the whole
 * gameplay scene and drives it through frames and GameController state changes; the second builds
 * a bare manager by hand to reach the other loading schemes. Profile values, events, the log and
 * the time scale are reached through static calls, so the cases that loop reset the flow state at
 * the start of each round. Values that steer the choice of level must be set before the load,
 * because the manager reads them while it is being created.
 */
#include "game/flow/level_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/flow/time_handler.hpp"
#include "tests/game/flow/flow_test_support.hpp"

namespace {

using game::GameController;
using game::GameManager;
using game::GameState;
using game::LevelManager;
using game::LevelType;

// Both lookups search the scene at each call, so after a reload they find the new objects; a
// pointer kept from before a reload must not be used.
class LevelManagerTest : public flow_test::FlowTest {
  protected:
    LevelManager* Manager() { return eng.FindObjectOfType<LevelManager>(); }
    game::TimeHandler* Timer() { return eng.FindObjectOfType<game::TimeHandler>(); }
    /// Names of the active layouts, "Level_04/Normal".
    std::vector<std::string> ActiveLayouts() {
        std::vector<std::string> out;
        engine::SceneObject* root = eng.Find("Levels");
        if (!root) return out;
        // The tree is root, level, part. ActiveSelf reads the part's own flag and ignores its
        // parents, so a part that is switched on under an inactive level is listed too.
        for (engine::Transform* level : root->GetTransform().Children()) {
            for (engine::Transform* part : level->Children()) {
                if (part->Owner()->ActiveSelf()) {
                    out.push_back(level->Owner()->Name() + "/" + part->Owner()->Name());
                }
            }
        }
        return out;
    }
};

// Two numbers come from one stored index: the played index is the remainder by the list length,
// the shown number is the stored index plus one. With 23 stored and 10 levels, 23 % 10 gives index
// 3, while the player sees level 24.
TEST_F(LevelManagerTest, AStoredIndexPastTheListWrapsWhileTheShownNumberKeepsRising) {
    struct Case {
        int stored;
        int levelCount;
        bool repeatingStored;  // what IsGameRepeating held before
        int playedIndex;
        int shownNumber;
        bool repeatingLogged;
    };
    // The first two rows differ only in the flag held before: the message is logged when repeating
    // begins, not again when it was already on. Rows 9 of 10 and 10 of 10 sit on either side of
    // the wrap.
    const std::vector<Case> cases = {
        {23, 10, false, 3, 24, true},  {23, 10, true, 3, 24, false}, {9, 10, false, 9, 10, false},
        {10, 10, false, 0, 11, true},  {0, 1, false, 0, 1, false},   {5, 1, false, 0, 6, true},
        {-3, 10, false, 0, 1, false},  // a damaged save: the first level
    };
    for (const auto& c : cases) {
        flow_test::ResetFlowState();
        engine::LogSink::Clear();
        // Both values go in before LoadGameplay, since the manager reads them as the scene is
        // built.
        GameManager::SetNormalLevelNumber(c.stored);
        GameManager::SetIsGameRepeating(c.repeatingStored);
        LoadGameplay(flow_test::CountedLevels(c.levelCount));
        Frame();
        const std::string label = std::to_string(c.stored) + " of " + std::to_string(c.levelCount);
        ASSERT_NE(Manager(), nullptr);
        EXPECT_EQ(Manager()->levelNo, c.playedIndex) << label;
        EXPECT_EQ(Manager()->mainLevelCount, c.shownNumber) << label;
        EXPECT_EQ(Manager()->currentLevel.ExtraInfo.levelNumber, c.shownNumber) << label;
        char name[32];
        // Layout names count from 1 and are padded to two digits: index 3 gives "Level_04/Normal".
        std::snprintf(name, sizeof name, "Level_%02d/Normal", c.playedIndex + 1);
        // Comparing the whole list also proves that the other layouts are off.
        EXPECT_EQ(ActiveLayouts(), std::vector<std::string>{name}) << label;
        // The normal part of level i is expected to last 60 + i seconds, so the time reveals which
        // level was loaded: index 3 gives 60 + 3 + 10 = 73, the last ten being the manager's extra
        // seconds.
        EXPECT_EQ(Timer()->timer, 60 + c.playedIndex + 10) << label;
        EXPECT_EQ(engine::LogSink::CountOf("Repeating Levels"), c.repeatingLogged ? 1u : 0u)
            << label;
        if (c.stored >= c.levelCount) {
            EXPECT_TRUE(GameManager::IsGameRepeating()) << label;
        }
        // Wrapping must not write the played index back, or the shown number would fall from 24 to
        // 4 on the next load. A negative value reads back as 0.
        EXPECT_EQ(GameManager::NormalLevelNumber(), std::max(c.stored, 0))
            << "the stored index is kept";
    }
}

TEST_F(LevelManagerTest, CompletingTheHardPartAdvancesTheCounterAndWrapsAfterTheLast) {
    struct Case {
        int stored;
        int levelCount;
        int next;
    };
    // Finishing the last level of the list (9 of 10, or 0 of 1) returns the counter to 0. An index
    // already past the end simply goes up by one, 23 to 24, and is wrapped only when a level is
    // loaded.
    const std::vector<Case> cases = {
        {0, 10, 1}, {3, 10, 4}, {9, 10, 0}, {0, 1, 0}, {23, 10, 24},
    };
    for (const auto& c : cases) {
        flow_test::ResetFlowState();
        engine::LogSink::Clear();
        GameManager::SetNormalLevelNumber(c.stored);
        // The type selects the hard part and the sub-level number says the normal part is already
        // won; together they put the profile where a real win of the normal part leaves it.
        GameManager::Instance().currentLeveltype = LevelType::HardChallange;
        GameManager::SubLevelNumber = 1;
        LoadGameplay(flow_test::CountedLevels(c.levelCount));
        Frame();
        GameController::changeGameState().Raise(GameState::Complete);
        EXPECT_EQ(GameManager::NormalLevelNumber(), c.next) << c.stored << " of " << c.levelCount;
        EXPECT_EQ(GameManager::SubLevelNumber, 0);
        // The log text is matched with the new values in it, so a change to the wording, or a log
        // written before the counters are updated, fails here.
        EXPECT_EQ(engine::LogSink::CountOf("INNNGameManager.NormalLevelNumber" +
                                           std::to_string(c.next) + "GameManager.SubLevelNumber0"),
                  1u);
    }
}

TEST_F(LevelManagerTest, WinningTheNormalPartSwitchesToTheHardPartForTheNextLoad) {
    GameManager::SetNormalLevelNumber(2);
    LoadGameplay(flow_test::CountedLevels(5));
    Frame();
    EXPECT_EQ(Manager()->mainLevelType, LevelType::Normal);
    EXPECT_EQ(Manager()->mainSubLevelCount, 1);
    // Winning the normal part changes only the sub-level number and the type. The level index
    // stays at 2, and the hard layout appears with the next load.
    GameController::changeGameState().Raise(GameState::SubComplete);
    EXPECT_EQ(GameManager::SubLevelNumber, 1);
    EXPECT_EQ(GameManager::Instance().currentLeveltype, LevelType::HardChallange);
    EXPECT_EQ(engine::LogSink::CountOf(
                  "GameManager.NormalLevelNumber2GameManager.SubLevelNumber1typeHardChallange"),
              1u);
    ReloadGameplay();
    EXPECT_EQ(Manager()->mainLevelType, LevelType::HardChallange);
    EXPECT_EQ(Manager()->subLevelNo, 1);
    EXPECT_EQ(Manager()->mainSubLevelCount, 2);
    EXPECT_EQ(Manager()->mainLevelCount, 3);
    EXPECT_EQ(ActiveLayouts(), std::vector<std::string>{"Level_03/Hard"});
    // Hard parts are expected to last 90 + index seconds: 90 + 2 + 10 = 102.
    EXPECT_EQ(Timer()->timer, 90 + 2 + 10);
}

TEST_F(LevelManagerTest, FailingTheHardPartAndRestartingPlaysTheNormalPartAgain) {
    GameManager::SetNormalLevelNumber(1);
    LoadGameplay(flow_test::CountedLevels(4));
    Frame();
    GameController::changeGameState().Raise(GameState::SubComplete);
    ReloadGameplay();
    ASSERT_EQ(ActiveLayouts(), std::vector<std::string>{"Level_02/Hard"});

    // The failure takes the sub-level number from 1 back to 0 but is not expected to touch the
    // level type, which is why the type is set by hand before the reload.
    GameController::changeGameState().Raise(GameState::Fail);
    EXPECT_EQ(GameManager::SubLevelNumber, 0);
    EXPECT_EQ(GameManager::NormalLevelNumber(), 1) << "a failure never advances the level";
    // Restart (and going home) set the type back to normal before the scene loads again.
    GameManager::Instance().currentLeveltype = LevelType::Normal;
    ReloadGameplay();
    EXPECT_EQ(ActiveLayouts(), std::vector<std::string>{"Level_02/Normal"});
    EXPECT_EQ(Manager()->mainLevelCount, 2);
    EXPECT_EQ(Timer()->timer, 61 + 10);
}

TEST_F(LevelManagerTest, TheLoadedLevelEventComesTwoHundredthsOfASecondAfterCreation) {
    std::vector<int> heard;
    LevelManager::OnLevelLoaded().Subscribe(
        [&](game::ExtraInfo info) { heard.push_back(info.levelNumber); });
    GameManager::SetNormalLevelNumber(4);
    LoadGameplay(flow_test::CountedLevels(6));
    EXPECT_TRUE(heard.empty()) << "never in the creation step";
    Frame();  // 1/60 s < 0.02 s
    EXPECT_TRUE(heard.empty());
    // Two frames make about 0.033 s, past the 0.02 s delay. The event carries the shown number, so
    // stored index 4 is heard as 5.
    Frame();
    EXPECT_EQ(heard, std::vector<int>{5});
    RunSeconds(1);
    EXPECT_EQ(heard, std::vector<int>{5}) << "raised once";
}

TEST_F(LevelManagerTest, TheLoadedLevelEventWaitsOnGameTime) {
    int heard = 0;
    LevelManager::OnLevelLoaded().Subscribe([&](game::ExtraInfo) { ++heard; });
    // The scale is set to 0 before the load, so the delay starts frozen. A full second of frames
    // must not raise the event; a delay on real time would.
    engine::Time::SetTimeScale(0);
    LoadGameplay(flow_test::CountedLevels(2));
    RunSeconds(1);
    EXPECT_EQ(heard, 0);
    engine::Time::SetTimeScale(1);
    RunSeconds(0.1f);
    EXPECT_EQ(heard, 1);
}

TEST_F(LevelManagerTest, EveryPartGetsTenExtraSecondsOncePerLoad) {
    struct Case {
        LevelType type;
        int designed;
    };
    const std::vector<Case> cases = {{LevelType::Normal, 60}, {LevelType::HardChallange, 95}};
    for (const auto& c : cases) {
        flow_test::ResetFlowState();
        GameManager::Instance().currentLeveltype = c.type;
        LoadGameplay(flow_test::MakeLevels({{60, 95}}));
        Frame();
        EXPECT_EQ(Manager()->GetLevelTime(), c.designed + 10);
        EXPECT_EQ(Timer()->timer, c.designed + 10);
        // Ten seconds added into the shared level data would pile up: 60 would read 80 after the
        // first reload and 90 after the second, instead of 70 each time.
        ReloadGameplay();
        EXPECT_EQ(Timer()->timer, c.designed + 10) << "not 20 extra after a reload";
        ReloadGameplay();
        EXPECT_EQ(Manager()->GetLevelTime(), c.designed + 10);
    }
}

/// A level manager made by hand, for the loading schemes the gameplay scene does not use.
class LoadingSchemeTest : public flow_test::FlowTest {
  protected:
    LevelManager* Make(const std::function<void(LevelManager&)>& configure) {
        // The manager chooses its level when this scope ends, on return from Make. The fields set
        // by configure are therefore in place in time, and callers can check the result without
        // running a frame.
        engine::ConstructionScope scope;
        auto* manager = engine::CreateObject("LevelManager")->AddComponent<LevelManager>();
        configure(*manager);
        return manager;
    }
    // Index 0 of both lists belongs to the normal part and index 1 to the hard part, which gets 30
    // seconds more. A record may have no layouts at all.
    static game::LevelInfo Record(int time, engine::SceneObject* normal = nullptr,
                                  engine::SceneObject* hard = nullptr) {
        game::LevelInfo info;
        info.leveltime = {time, time + 30};
        info.levelObject = {normal, hard};
        return info;
    }
};

TEST_F(LoadingSchemeTest, ConfigurationErrorsAreLoggedAndLeaveTheSceneWithoutALevel) {
    struct Case {
        const char* name;
        std::function<void(LevelManager&)> configure;
        const char* error;
        // Whether OnLevelLoaded is still raised after the error. A missing count is reported but
        // the load goes on with the one record given; the other cases stop.
        bool loads;
    };
    const std::vector<Case> cases = {
        {"resources with no count",
         [](LevelManager& m) {
             m.loadFromResources = true;
             m.path.URL = "Levels/Pack";
             m.path.levels = {Record(40)};
         },
         "Please define levels COunt!!", true},
        {"resources with no path",
         [](LevelManager& m) {
             m.loadFromResources = true;
             m.resourseLevelCount = 3;
         },
         "Path not Defined Or Wrong !!", false},
        {"no scheme and no levels", [](LevelManager&) {}, "Please Chose one Loading Scheme !!!",
         false},
        {"scene scheme with no levels", [](LevelManager& m) { m.loadFromScene = true; },
         "LevelManager: the scene's level list has no level at index 0", false},
    };
    for (const auto& c : cases) {
        flow_test::ResetFlowState();
        engine::LogSink::Clear();
        int loaded = 0;
        LevelManager::OnLevelLoaded().Subscribe([&](game::ExtraInfo) { ++loaded; });
        std::vector<std::string> instantiated;
        LevelManager* manager = Make([&](LevelManager& m) {
            c.configure(m);
            m.instantiateResource = [&](const std::string& url) -> engine::SceneObject* {
                instantiated.push_back(url);
                return engine::CreateObject("Layout");
            };
        });
        RunSeconds(0.1f);
        const auto errors = Errors();
        ASSERT_FALSE(errors.empty()) << c.name;
        // Only the first error is compared, so further errors may follow it.
        EXPECT_EQ(errors.front(), c.error) << c.name;
        EXPECT_EQ(loaded, c.loads ? 1 : 0) << c.name;
        EXPECT_EQ(manager->CurrentLevelObj(), nullptr) << c.name;
        // The manager goes before the round ends, because its loader and the event listener hold
        // references to this round's locals. Its destruction also clears OnLevelLoaded.
        engine::Destroy(manager->Owner());
        eng.FlushForTest();
    }
}

TEST_F(LoadingSchemeTest, TheResourceSchemeKeepsTheStoredRecordAndActivatesNoLayout) {
    std::vector<std::string> instantiated;
    std::vector<int> heard;
    LevelManager::OnLevelLoaded().Subscribe(
        [&](game::ExtraInfo i) { heard.push_back(i.levelNumber); });
    GameManager::SetNormalLevelNumber(4);
    engine::SceneObject* layout = engine::CreateObject("Layout");
    layout->SetActive(false);
    LevelManager* manager = Make([&](LevelManager& m) {
        m.loadFromResources = true;
        m.resourseLevelCount = 3;
        m.path.URL = "Levels/Pack";
        for (int i = 0; i < 3; ++i) {
            m.path.levels.push_back(Record(30 + i, layout));
            // Numbers from 100 up cannot be mistaken for a computed one: had the manager
            // overwritten the record, as it does for the scene's levels, the event would carry 5
            // instead of 101.
            m.path.levels.back().ExtraInfo.levelNumber = 100 + i;
        }
        // Returning null shows that the load finishes, and the event is raised, even when no
        // object comes back.
        m.instantiateResource = [&](const std::string& url) -> engine::SceneObject* {
            instantiated.push_back(url);
            return nullptr;
        };
    });
    RunSeconds(0.1f);
    EXPECT_EQ(manager->levelNo, 1);  // 4 wrapped into 3
    EXPECT_EQ(instantiated, std::vector<std::string>{"Levels/Pack"});
    EXPECT_EQ(heard, std::vector<int>{101});
    EXPECT_FALSE(layout->ActiveSelf());
    // Record 1 was made with 30 + 1 seconds, so its times are 31 and 61; the ten extra seconds do
    // not appear in the record.
    EXPECT_EQ(manager->currentLevel.leveltime, (std::vector<int>{31, 61}));
}

TEST_F(LoadingSchemeTest, WithNoSchemeChosenTheSceneListIsUsed) {
    engine::SceneObject* normal = engine::CreateObject("Normal");
    normal->SetActive(false);
    // A filled list is enough when neither scheme flag is set; the same setup with an empty list
    // is the error case tested above.
    LevelManager* manager = Make([&](LevelManager& m) { m.levels = {Record(50, normal)}; });
    EXPECT_TRUE(normal->ActiveSelf());
    EXPECT_EQ(manager->CurrentLevelObj(), normal);
    EXPECT_EQ(manager->GetLevelTime(), 60);
    manager->enableCurrentLevelObj(false);
    EXPECT_FALSE(normal->ActiveSelf());
    // Despite its name, the method also lengthens a normal part: 50 + 10 is 60, and five more make
    // 65.
    manager->AddHardLevelTime(5);
    EXPECT_EQ(manager->GetLevelTime(), 65);
}

TEST_F(LoadingSchemeTest, TestNumbersHaveNoEffectInPlay) {
    GameManager::SetNormalLevelNumber(1);
    GameManager::SubLevelNumber = 0;
    LevelManager* manager = Make([](LevelManager& m) {
        m.levels = {Record(10), Record(20), Record(30)};
        m.isTesting = true;
        // Were it obeyed, custom level 3 would select another record than the stored index 1.
        m.customLevelNumber = 3;
        m.customSubLevelNumber = 2;
    });
    // Choosing the level clears the test flag.
    EXPECT_FALSE(manager->isTesting);
    EXPECT_EQ(manager->levelNo, 1);
    EXPECT_EQ(manager->GetSubLevelNumber(), 0);
    // With the flag set again by hand, the custom sub-level counts from 1, so 2 is returned as 1,
    // while the profile still holds 0.
    manager->isTesting = true;
    EXPECT_EQ(manager->GetSubLevelNumber(), 1);
    // A completion while testing leaves the counter alone.
    manager->OnLevelComplete();
    EXPECT_EQ(GameManager::NormalLevelNumber(), 1);
}

// One manager gives both answers, so the counter is read at each call and not remembered from
// creation. Part 1, the hard one, is the last.
TEST_F(LoadingSchemeTest, IsLastSubLevelFollowsTheProfilesCounter) {
    LevelManager* manager = Make([](LevelManager& m) { m.levels = {Record(10)}; });
    GameManager::SubLevelNumber = 0;
    EXPECT_FALSE(manager->IsLastSubLevel());
    GameManager::SubLevelNumber = 1;
    EXPECT_TRUE(manager->IsLastSubLevel());
}

TEST_F(LoadingSchemeTest, DestructionClearsTheLoadedLevelEventAndTheHubListeners) {
    LevelManager* manager = Make([](LevelManager& m) { m.levels = {Record(10)}; });
    LevelManager::OnLevelLoaded().Subscribe([](game::ExtraInfo) {});
    // Shows that the manager did subscribe; without this the empty checks below would prove
    // nothing.
    EXPECT_EQ(GameController::OnLevelFail().SubscriberCount(), 1u);
    engine::Destroy(manager->Owner());
    eng.FlushForTest();
    // The events are static and outlive the manager. Its destruction drops outside listeners too,
    // so whoever wants the next manager's event has to subscribe again.
    EXPECT_FALSE(LevelManager::OnLevelLoaded().HasSubscribers());
    EXPECT_FALSE(GameController::OnLevelComplete().HasSubscribers());
    EXPECT_FALSE(GameController::OnSubLevelComplete().HasSubscribers());
    EXPECT_FALSE(GameController::OnLevelFail().HasSubscribers());
}

}  // namespace
