#pragma once
// The whole main menu scene with its reward calendar and prize wheel, on a fixed device clock,
// with the analytics wrapper up and a stand-in video network whose reward the test hands out.
// The calendar and the wheel read their designer data from a small test copy (kDays, kPrizes)
// so that amounts do not shift with the shipped files.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <variant>

#include "engine/core/local_time.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/ads/ad_managers.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/ads/max_mediation_manager_api.hpp"
#include "game/live/daily_reward.hpp"
#include "game/live/lucky_spin_manager.hpp"
#include "game/profile/game_manager.hpp"
#include "game/scenes/daily_reward_builder.hpp"
#include "game/scenes/lucky_spin_builder.hpp"
#include "tests/engine/prefs/prefs_test_support.hpp"
#include "tests/engine/services/services_test_support.hpp"
#include "tests/game/ads/remote_config_test_support.hpp"
#include "tests/game/menu/main_menu_fixture.hpp"

namespace live_test {

/// Day 1: 5 golden screws (bonus 1 silver ticket); day 2: 1 silver ticket (bonus 3 golden
/// screws); day 3: 2 blue tickets (bonus 4 golden screws); days 4 to 7: 1 golden screw each
/// (bonus 1 blue ticket). Opens at level 2.
inline const char* kDays = R"({
  "levelUnlockCount": 2, "isDebug": false,
  "rewards": [
    {"dayName": "T1", "rewardsCount": [{"Type": "GoldScrew", "rewardAmount": 5, "rewardSprite": "icon_golden_screw"}],
     "bonusRewardType": "SilverTicket", "bonusRewardAmount": 1, "bonusRewardSprite": "ticket_silver"},
    {"dayName": "T2", "rewardsCount": [{"Type": "SilverTicket", "rewardAmount": 1, "rewardSprite": "ticket_silver"}],
     "bonusRewardType": "GoldScrew", "bonusRewardAmount": 3, "bonusRewardSprite": "icon_golden_screw"},
    {"dayName": "T3", "rewardsCount": [{"Type": "BlueTicket", "rewardAmount": 2, "rewardSprite": "ticket_blue"}],
     "bonusRewardType": "GoldScrew", "bonusRewardAmount": 4, "bonusRewardSprite": "icon_golden_screw"},
    {"dayName": "T4", "rewardsCount": [{"Type": "GoldScrew", "rewardAmount": 1, "rewardSprite": "icon_golden_screw"}],
     "bonusRewardType": "BlueTicket", "bonusRewardAmount": 1, "bonusRewardSprite": "ticket_blue"},
    {"dayName": "T5", "rewardsCount": [{"Type": "GoldScrew", "rewardAmount": 1, "rewardSprite": "icon_golden_screw"}],
     "bonusRewardType": "BlueTicket", "bonusRewardAmount": 1, "bonusRewardSprite": "ticket_blue"},
    {"dayName": "T6", "rewardsCount": [{"Type": "GoldScrew", "rewardAmount": 1, "rewardSprite": "icon_golden_screw"}],
     "bonusRewardType": "BlueTicket", "bonusRewardAmount": 1, "bonusRewardSprite": "ticket_blue"},
    {"dayName": "T7", "rewardsCount": [{"Type": "GoldScrew", "rewardAmount": 1, "rewardSprite": "icon_golden_screw"}],
     "bonusRewardType": "BlueTicket", "bonusRewardAmount": 1, "bonusRewardSprite": "ticket_blue"}
  ]})";

/// Prize k grants 10^k golden screws... except prize 4, 7 silver tickets, and prize 5, one nut
/// skin; every prize is told apart by what it changes in the profile.
/// A spin lasts a time that is no whole number of frames, so its last frame falls short of the
/// stop.
inline const char* kPrizes = R"({
  "levelUnlockCount": 10, "timeToRotateWheel": 2.016, "wheelSpeed": 10, "isDebug": false,
  "rewards": [
    {"rewardData": [{"Type": "GoldScrew", "rewardAmount": 1, "rewardSprite": "icon_golden_screw"}]},
    {"rewardData": [{"Type": "GoldScrew", "rewardAmount": 10, "rewardSprite": "ticket_silver_double"}]},
    {"rewardData": [{"Type": "GoldScrew", "rewardAmount": 100, "rewardSprite": "ticket_blue"}]},
    {"rewardData": [{"Type": "BlueTicket", "rewardAmount": 1000, "rewardSprite": "ticket_blue_double"}]},
    {"rewardData": [{"Type": "SilverTicket", "rewardAmount": 7, "rewardSprite": "ticket_silver"}]},
    {"rewardData": [{"Type": "NutSkin", "rewardAmount": 1, "rewardSprite": "screw_rose"}]}
  ]})";

/// The mediation network as the ad facade sees it: a video is ready or not, and the reward
/// action waits for the test.
struct FakeVideos : game::MaxMediationManagerApi {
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
    /// The viewer watched to the end.
    void Finish() {
        auto action = std::move(rewardAction);
        rewardAction = nullptr;
        if (action) action();
    }
};

inline engine::DeviceClock::TimePoint At(const char* text) {
    auto t = engine::ParseLocalTime(text);
    EXPECT_TRUE(t) << text;
    return t.value_or(engine::DeviceClock::TimePoint{});
}

class LiveMenu : public menu_test::MainMenu {
  protected:
    void SetUp() override {
        menu_test::MainMenu::SetUp();
        UseContent(kDays, kPrizes);
        engine::DeviceClock::Set(At(kNow));
        {
            engine::ConstructionScope scope;
            engine::CreateObject("FirebaseAnalytics")->AddComponent<game::FirebaseAnalytics>();
        }
        Seconds(1);
        ASSERT_TRUE(game::FirebaseAnalytics::isReady());
    }
    void TearDown() override {
        menu_test::MainMenu::TearDown();
        // Later tests of the menu see the shipped calendar and wheel again.
        EXPECT_EQ(game::LoadDailyRewardSettings(PLANKFALL_TEST_CONTENT_DIR), "");
        EXPECT_EQ(game::LoadLuckySpinSettings(PLANKFALL_TEST_CONTENT_DIR), "");
    }

    void UseContent(const char* days, const char* prizes) {
        std::ofstream(folder.Path() / game::kDailyRewardFile) << days;
        std::ofstream(folder.Path() / game::kLuckySpinFile) << prizes;
        ASSERT_EQ(game::LoadDailyRewardSettings(folder.Path()), "");
        ASSERT_EQ(game::LoadLuckySpinSettings(folder.Path()), "");
    }
    /// Rewarded videos offered through the facade, served by `videos`.
    void AllowVideos() {
        services.remoteConfig.SetFetchFails(true);
        ads_test::MakeManager(ads_test::SceneTable());
        game::AdManagers::SetMaxLookup([this] { return &videos; });
    }
    /// Moves the device clock to `text` and loads the menu afresh, as a later visit would.
    void OpenAt(const char* text) {
        engine::DeviceClock::Set(At(text));
        Open();
    }
    game::DailyReward* Daily() const { return eng.FindObjectOfType<game::DailyReward>(); }
    game::LuckySpinManager* Spin() const { return eng.FindObjectOfType<game::LuckySpinManager>(); }
    std::string TextAt(const std::string& path) const {
        engine::SceneObject* o = eng.Find(path);
        const auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    bool On(const std::string& path) const {
        engine::SceneObject* o = eng.Find(path);
        return o && o->ActiveInHierarchy();
    }
    static bool Usable(const engine::Ref<engine::Button>& b) {
        return b && b->interactable && b->Owner()->ActiveInHierarchy();
    }
    std::size_t Sent(const std::string& name) const { return services.analytics.CountOf(name); }
    /// Every event sent with `name` carried it as its one parameter's name and value.
    bool SentAsNameParameterAndValue(const std::string& name) const {
        bool any = false;
        for (const auto& e : services.analytics.Events()) {
            if (e.name != name) continue;
            any = true;
            if (e.parameters.size() != 1 || e.parameters[0].name != name) return false;
            const auto* value = std::get_if<std::string>(&e.parameters[0].value);
            if (!value || *value != name) return false;
        }
        return any;
    }

    static constexpr const char* kNow = "2026-03-10 12:00:00";
    services_test::InstalledServices services;
    prefs_test::TempFolder folder;
    FakeVideos videos;
};

}  // namespace live_test
