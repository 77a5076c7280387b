/*
 * Keeps one engine, one set of fakes and one script driver for a menu test. SetUp registers the
 * art, sounds and scenes; the test then sets the profile and the fakes' fields, calls
 * InstallFeatures if it wants the features present, and calls Open, which may be repeated to load
 * the menu afresh. Clicks and state checks name objects by their path below MainMenuManager.
 * TearDown puts back the settings that live outside the fixture.
 */
#pragma once
// The whole "MainMenu" scene built from the shipped menu content, art, word tables and sounds,
// loaded headless in a 540 x 960 window, with fake feature managers a test can install; buttons
// are pressed through the script driver as a finger would.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/device/reachability.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/ui_script_commands.hpp"
#include "game/ads/ad_managers.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/menu_features.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/sound_manager_builder.hpp"
#include "tests/engine/ui/ui_test_support.hpp"
#include "tests/game/menu/menu_test_support.hpp"
#include "tests/game/profile/profile_test_support.hpp"

namespace menu_test {

// The fields are the answers the menu gets, so a test changes them between openings. The counters
// keep adding up over reloads of the menu until the test clears them.
struct FakeRace : game::RaceManagerApi {
    int requirement = 5;
    game::RaceType type = game::RaceType::Balloon;
    bool finished = false;
    bool failed = false;
    int opened = 0;
    int closed = 0;
    int unlockAfterLevel() const override { return requirement; }
    void EnableRacePanels(bool enable) override { ++(enable ? opened : closed); }
    game::RaceType GetRaceType() override { return type; }
    bool IsRaceFinished() override { return finished; }
    bool isRaceFailed() override { return failed; }
};

struct FakePass : game::MasterPassApi {
    int requirement = 3;
    int opened = 0;
    int requiredLevelTounlock() const override { return requirement; }
    // Adds the flag as 0 or 1, so a call that closes the panel leaves the count alone.
    void EnableMasterPassPanel(bool enable, bool) override { opened += enable; }
};

struct FakeLeague : game::TrophyLeagueApi {
    int requirement = 8;
    bool started = false;
    int opened = 0;
    int requiredLevelToUnlock() const override { return requirement; }
    void LeagueMenuBtn() override { ++opened; }
    bool IsLeagueStarted() override { return started; }
};

/// Ad settings that do or do not ask for a connection before play.
struct FakeAdSettings : game::AdsConfigManagerApi {
    // Answers whether a connection is demanded, not whether there is one; the latter is set
    // through engine::SetInternetReachability.
    bool requireConnection = true;
    bool CheckInternet() override { return requireConnection; }
    void CheckNetworkConnection() override {}
};

// Loaded on the first call and then shared by the tests of the process, so sprite pointers compare
// equal from one menu load to the next.
inline engine::SpriteLibrary& MenuArt() {
    static const std::unique_ptr<engine::SpriteLibrary> art = [] {
        std::string error;
        auto lib =
            engine::SpriteLibrary::Load(PLANKFALL_TEST_CONTENT_DIR "/art/sprites.json", error);
        EXPECT_NE(lib, nullptr) << error;
        return lib;
    }();
    return *art;
}

class MainMenu : public profile_test::CleanPrefs {
  protected:
    void SetUp() override {
        profile_test::CleanPrefs::SetUp();
        engine::LogSink::Clear();
        engine::LogSink::SetEcho(false);
        engine::SpriteLibrary::SetCurrent(&MenuArt());
        engine::RegisterUiScriptCommands(driver);
        game::CreateSoundManager(eng, &GameClips());
        std::string error;
        // The result is an error text; an empty one means the scene was registered.
        ASSERT_EQ(game::RegisterMainMenuFromContent(eng, PLANKFALL_TEST_CONTENT_DIR), "");
        // Empty scenes are enough here: leaving the menu is checked by the active scene's name.
        eng.RegisterScene("Gameplay", [] {});
        eng.RegisterScene("MiniGame", [] {});
    }
    void TearDown() override {
        eng.Shutdown();
        // Reachability and time scale are not members of the fixture, so a value left by one test
        // would reach the next.
        engine::SetInternetReachability(std::nullopt);
        engine::Time::SetTimeScale(1);
        profile_test::CleanPrefs::TearDown();
    }

    // The lookups hand out the fixture's own fakes, so a field changed later counts without
    // installing again.
    void InstallFeatures() {
        game::MenuFeatures::SetRaceLookup([this] { return &race; });
        game::MenuFeatures::SetMasterPassLookup([this] { return &pass; });
        game::MenuFeatures::SetTrophyLeagueLookup([this] { return &league; });
    }
    /// Loads the menu and runs its first frame (its start step).
    void Open() {
        ASSERT_TRUE(eng.LoadSceneNow(game::kMainMenuScene));
        Frames(1);
        ASSERT_NE(Menu(), nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Frame(1.0f / 60);
    }
    void Seconds(float s) { eng.RunFor(s); }
    // Returns the driver's error text and drops its normal output. Empty means the line went
    // through; a press on a hidden control gives a message containing "covered".
    std::string Run(const std::string& line) {
        std::ostringstream out, err;
        driver.RunLine(line, 1, out, err);
        return err.str();
    }
    std::string Click(const std::string& name) { return Run("click MainMenuManager/" + name); }
    // False for a missing object as well as for one hidden by itself or through a parent.
    bool Active(const std::string& name) const {
        engine::SceneObject* o = eng.Find("MainMenuManager/" + name);
        return o && o->ActiveInHierarchy();
    }
    // The placeholder makes a wrong path fail as a readable text mismatch.
    std::string TextOf(const std::string& name) const {
        engine::SceneObject* o = eng.Find("MainMenuManager/" + name);
        const auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    game::MainMenuManager* Menu() const { return eng.FindObjectOfType<game::MainMenuManager>(); }

    // Order matters: members are destroyed in reverse, so the engine goes before the screen, words
    // and mixer declared above it, and the driver, which refers to the engine, goes before the
    // engine.
    uitest::ScreenSize screen{540, 960};
    WordTablesScope words;
    MixerScope audio;
    engine::Engine eng;
    engine::ScriptDriver driver{eng, [this] { eng.Frame(1.0f / 60); }};
    FakeRace race;
    FakePass pass;
    FakeLeague league;
    FakeAdSettings adSettings;
};

}  // namespace menu_test
