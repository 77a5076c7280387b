#pragma once
// The whole "MiniGame" scene loaded headless on boards made in the test, with the real art, word
// tables and clips, a rewarded-video network the test controls, and a "MainMenu" that only
// counts its loads. Taps go through the pointer as a finger's would.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_script_commands.hpp"
#include "game/ads/ad_managers.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/flow/time_handler.hpp"
#include "game/live/challenge_day.hpp"
#include "game/minigame/hole_handler.hpp"
#include "game/minigame/holes_references_setter.hpp"
#include "game/minigame/mini_gameplay_handler.hpp"
#include "game/minigame/minigame_script_commands.hpp"
#include "game/minigame/screw_clicker.hpp"
#include "game/minigame/screw_handler.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "game/scenes/minigame_scene.hpp"
#include "tests/engine/services/services_test_support.hpp"
#include "tests/game/ads/remote_config_test_support.hpp"
#include "tests/game/flow/flow_test_support.hpp"
#include "tests/game/flow/gameplay_screen_fixture.hpp"
#include "tests/game/menu/menu_test_support.hpp"

namespace minigame_test {

using game::minigame::Color;

/// One hole of a test board and the screw that starts in it, if any.
struct Spot {
    float x, y;
    Color hole;
    std::optional<Color> screw;
};

/// A level from spots, in order: hole i is spots[i], screws in the order of their spots.
inline game::MiniLevelContent Level(const std::vector<Spot>& spots, int seconds = 60) {
    game::MiniLevelContent level;
    level.file = "test";
    level.levelTime = seconds;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        level.holes.push_back({{spots[i].x, spots[i].y}, spots[i].hole});
        if (spots[i].screw) level.screws.push_back({static_cast<int>(i), *spots[i].screw});
    }
    return level;
}

/// Red and blue screws in each other's holes, a green hole spare: three moves sort it
/// (blue to green, red home, blue home).
inline const std::vector<Spot> kSwap = {
    {-1.6f, 0, Color::Red, Color::Blue},
    {0, 0, Color::Blue, Color::Red},
    {1.6f, 0, Color::Green, std::nullopt},
};

class MiniGame : public testing::Test {
  protected:
    MiniGame() {
        flow_test::ResetFlowState();
        engine::LogSink::Clear();
        engine::LogSink::SetEcho(false);
        engine::SpriteLibrary::SetCurrent(&screen_test::Art());
        engine::RegisterUiScriptCommands(driver);
        game::RegisterPuzzleScriptCommands(driver);
        game::RegisterMiniGameScriptCommands(driver);
        eng.RegisterScene("MainMenu", [this] { ++menuLoads; });
        game::ChallengeDay::displayedYear = 2024;
        game::ChallengeDay::displayedMonth = 5;
        game::ChallengeDay::selectedDay = 0;
    }
    ~MiniGame() override {
        eng.Shutdown();
        engine::Time::SetTimeScale(1);
        game::ChallengeDay::selectedDay = 0;
        flow_test::ResetFlowState();
    }

    /// Loads "MiniGame" with `levels` (day 1 first) on day `day` (zero-based) and runs its first
    /// frame.
    void Play(std::vector<game::MiniLevelContent> levels, int day = 0, float completeDelay = 1) {
        auto content = std::make_shared<game::MiniGameContent>();
        content->completeDelay = completeDelay;
        content->levels = std::move(levels);
        game::RegisterMiniGameScene(eng, content);
        game::ChallengeDay::selectedDay = day;
        ASSERT_TRUE(eng.LoadSceneNow("MiniGame"));
        Frames(1);
        ASSERT_NE(Handler(), nullptr);
        // The clips come from the test's own library, so their plays can be counted.
        Clicker()->PullScrew = menu_test::GameClips().Find("Sfx/ScrewPull");
        Clicker()->PushScrew = menu_test::GameClips().Find("Sfx/ScrewPush");
    }
    void Play(const std::vector<Spot>& spots, int seconds = 60) { Play({Level(spots, seconds)}); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Frame(1.0f / 60);
    }
    void Seconds(float s) { eng.RunFor(s); }
    std::string Run(const std::string& line) {
        std::ostringstream out, err;
        driver.RunLine(line, 1, out, err);
        return err.str();
    }
    std::string Click(const std::string& name) { return Run("click MiniGameplayHandler/" + name); }
    /// A tap at a world point, then two frames for the pointer to be read.
    void TapAt(float x, float y) {
        ASSERT_EQ(Run("tap " + std::to_string(x) + " " + std::to_string(y)), "");
        Frames(2);
    }
    void TapHole(int i) {
        ASSERT_EQ(Run("tap-hole " + std::to_string(i)), "");
        Frames(2);
    }
    /// A tap on the ring of hole `i`, beside whatever screw sits in it.
    void TapRing(int i) {
        const engine::Vec3 at = Hole(i)->GetTransform().Position();
        TapAt(at.x + 0.46f, at.y);
    }
    /// Moves the screw in hole `from` to hole `to`, by two taps.
    void Move(int from, int to) {
        TapHole(from);
        TapHole(to);
    }

    game::MiniGameplayHandler* Handler() const {
        return eng.FindObjectOfType<game::MiniGameplayHandler>();
    }
    game::minigame::ScrewClicker* Clicker() const {
        return eng.FindObjectOfType<game::minigame::ScrewClicker>();
    }
    game::TimeHandler* Timer() const { return eng.FindObjectOfType<game::TimeHandler>(); }
    game::minigame::HolesReferencesSetter* Layout() const {
        return Handler()->currentLevelObj->GetComponent<game::minigame::HolesReferencesSetter>();
    }
    game::minigame::HoleHandler* Hole(int i) const {
        return Layout()->holes.at(static_cast<std::size_t>(i)).Get();
    }
    game::minigame::ScrewHandler* Screw(int i) const {
        return Layout()->screws.at(static_cast<std::size_t>(i)).Get();
    }
    /// Index of the lifted screw, or -1.
    int Lifted() const {
        for (std::size_t i = 0; i < Layout()->screws.size(); ++i) {
            if (Layout()->screws[i]->IsLifted()) return static_cast<int>(i);
        }
        return -1;
    }
    bool Shown(const engine::Ref<engine::SceneObject>& o) const {
        return o && o->ActiveInHierarchy();
    }
    int Plays(const char* clip) const { return menu_test::Starts(audio.mixer, clip); }
    static std::size_t LogCount(const std::string& text) {
        std::size_t n = 0;
        for (const auto& line : engine::LogSink::Lines()) n += line.text == text;
        return n;
    }
    static int DayRecord(int day) {
        return game::GameManager::GetValue(game::ChallengeDay::GetDayID(day), -1);
    }
    /// Installs the fake video network and the remote switches that allow rewarded videos.
    void AllowVideos() {
        services.remoteConfig.SetFetchFails(true);
        ads_test::MakeManager(ads_test::SceneTable());
        game::AdManagers::SetMaxLookup([this] { return &videos; });
    }

    services_test::InstalledServices services;
    menu_test::WordTablesScope words;
    menu_test::MixerScope audio;
    engine::Engine eng;
    engine::ScriptDriver driver{eng, [this] { eng.Frame(1.0f / 60); }};
    screen_test::FakeRewardedVideos videos;
    int menuLoads = 0;
};

}  // namespace minigame_test
