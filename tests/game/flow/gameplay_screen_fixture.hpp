#pragma once
// The whole "Gameplay" scene with its screen, loaded headless on six small levels (one plank on
// two screws, two free holes and a locked extra hole), the real word tables and art, and the
// service stand-ins; buttons are pressed through the script driver as a finger would.

#include <gtest/gtest.h>

#include <functional>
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
#include "game/ads/kvt_ads_manager.hpp"
#include "game/flow/gameplay_screen_commands.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/time_handler.hpp"
#include "game/flow/ui_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/layout_data.hpp"
#include "game/puzzle/screw_clicker.hpp"
#include "game/puzzle/tap_hooks.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/scenes/layout_builder.hpp"
#include "tests/engine/services/services_test_support.hpp"
#include "tests/game/ads/remote_config_test_support.hpp"
#include "tests/game/flow/flow_test_support.hpp"
#include "tests/game/menu/menu_test_support.hpp"

namespace screen_test {

/// Holes 0 and 1 hold the plank's screws; 2 and 3 are free; 4 is the locked extra hole.
inline constexpr const char* kBoard = R"({
    "holes": [[-1.5, 1.0], [1.5, 1.0], [-3.6, 5.0], [3.6, 5.0],
              {"at": [0.0, -3.0], "locked": true}],
    "planks": [{"from": 0, "to": 1, "width": 0.9}],
    "screws": [0, 1]})";
inline constexpr int kLevels = 6;
inline constexpr int kNormalSeconds = 60;
inline constexpr int kHardSeconds = 90;

/// The art of content/art, loaded once.
inline engine::SpriteLibrary& Art() {
    static const std::unique_ptr<engine::SpriteLibrary> art = [] {
        std::string error;
        auto lib =
            engine::SpriteLibrary::Load(PLANKFALL_TEST_CONTENT_DIR "/art/sprites.json", error);
        EXPECT_NE(lib, nullptr) << error;
        return lib;
    }();
    return *art;
}

inline std::shared_ptr<const std::vector<game::LevelContent>> Levels() {
    std::string error;
    const auto layout = game::ParseLayout(nlohmann::json::parse(kBoard), "test", error);
    EXPECT_TRUE(layout) << error;
    auto levels = std::make_shared<std::vector<game::LevelContent>>();
    for (int i = 0; i < kLevels; ++i) {
        game::LevelContent level;
        level.file = "level_" + std::to_string(i + 1) + ".json";
        level.normal.time = kNormalSeconds;
        level.hard.time = kHardSeconds;
        level.normalLayout = *layout;
        level.hardLayout = *layout;
        levels->push_back(std::move(level));
    }
    return levels;
}

/// The mediation network's manager as the ad facade sees it: a video is ready or not, and the
/// reward action is kept until the test decides how the video ends.
struct FakeRewardedVideos : game::MaxMediationManagerApi {
    bool ready = true;
    int shown = 0;
    std::function<void()> rewardAction;
    void RequestAndShowBanner() override {}
    void HideBanner() override {}
    bool IsInterstitialLoaded() override { return false; }
    void ShowInterstitialAd() override {}
    bool IsRewardedVideoAvailable() override { return ready; }
    void ShowRewardedVideo(std::function<void()> action) override {
        ++shown;
        rewardAction = std::move(action);
    }
    void ShowAppOpenAdIfReady() override {}
    bool IsMaxAppopenReady() override { return false; }
};

class GameplayScreen : public testing::Test {
  protected:
    GameplayScreen() {
        flow_test::ResetFlowState();
        engine::LogSink::Clear();
        engine::LogSink::SetEcho(false);
        game::ConfigurePuzzleLayers();
        engine::SpriteLibrary::SetCurrent(&Art());
        engine::RegisterUiScriptCommands(driver);
        game::RegisterGameplayScreenScriptCommands(driver);
        game::RegisterGameplayScene(eng, Levels());
        eng.RegisterScene("Empty", [] {});
    }
    ~GameplayScreen() override {
        eng.Shutdown();
        flow_test::ResetFlowState();
    }

    /// Loads "Gameplay" on level `index` and the part `type`, and runs until it has loaded (the
    /// level is announced 0.02 s after the scene's creation step).
    void Play(int index, game::LevelType type) {
        game::GameManager::SetNormalLevelNumber(index);
        game::GameManager::Instance().currentLeveltype = type;
        game::GameManager::SubLevelNumber = type == game::LevelType::HardChallange ? 1 : 0;
        ASSERT_TRUE(eng.LoadSceneNow(game::kGameplayScene));
        Frames(3);
        ASSERT_NE(Ui(), nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Frame(1.0f / 60);
    }
    void Seconds(float s) { eng.RunFor(s); }

    /// Runs a script line; returns what it reported as wrong (empty: done).
    std::string Run(const std::string& line) {
        std::ostringstream out, err;
        driver.RunLine(line, 1, out, err);
        return err.str();
    }
    std::string Click(const std::string& name) { return Run("click UIManager/" + name); }

    game::UIManager* Ui() const { return eng.FindObjectOfType<game::UIManager>(); }
    game::TimeHandler* Timer() const { return eng.FindObjectOfType<game::TimeHandler>(); }
    bool Ticking() const { return Timer() && Timer()->IsInvoking(); }
    bool TapsOn() const {
        const auto* clicker = eng.FindObjectOfType<game::ScrewClicker>();
        return clicker && clicker->inputCheck;
    }
    bool Shown(const engine::Ref<engine::SceneObject>& o) const {
        return o && o->ActiveInHierarchy();
    }
    static bool Usable(const engine::Ref<engine::Button>& b) { return b && b->interactable; }
    static bool Visible(const engine::Ref<engine::Button>& b) {
        return b && b->Owner()->ActiveInHierarchy();
    }
    static std::size_t LogCount(const std::string& text) {
        std::size_t n = 0;
        for (const auto& line : engine::LogSink::Lines()) n += line.text == text;
        return n;
    }

    /// Installs the fake video network and the remote switches that allow rewarded videos.
    void AllowVideos();

    services_test::InstalledServices services;
    /// The real word tables in English, installed before the engine so labels stop listening
    /// first.
    menu_test::WordTablesScope words;
    engine::Engine eng;
    engine::ScriptDriver driver{eng, [this] { eng.Frame(1.0f / 60); }};
    FakeRewardedVideos videos;
};

inline void GameplayScreen::AllowVideos() {
    // The scene's switches stay: no fetch ever completes.
    services.remoteConfig.SetFetchFails(true);
    ads_test::MakeManager(ads_test::SceneTable());
    game::AdManagers::SetMaxLookup([this] { return &videos; });
}

}  // namespace screen_test
