#pragma once
// Shared by the two ad managers' tests: fresh stand-in networks, services and remote switches
// for one test, the managers and the overlay made as the game's start makes them, and time
// driven in fixed 1/60 s frames.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/services/stand_in_ad_network.hpp"
#include "game/ads/ad_managers.hpp"
#include "game/ads/ad_settings.hpp"
#include "game/ads/admob_ads_manager.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/ads/max_mediation_manager.hpp"
#include "game/ads/service_objects.hpp"
#include "game/scenes/service_objects_builder.hpp"
#include "game/ads/test_ad_overlay.hpp"
#include "tests/engine/services/services_test_support.hpp"
#include "tests/game/ads/remote_config_test_support.hpp"

namespace ads_test {

/// Every format on, test mode, ids of their own.
inline game::AdSettings AllFormats(game::AdsType type = game::AdsType::TestAds) {
    game::AdSettings s;
    s.adType = type;
    s.MaxSDKId = "key";
    s.useAppOpenAd = s.useBannerAd = s.useAdaptiveAd = s.useInterstitialAd =
        s.useRewardedInterstitialAd = s.useRewardedVideoAd = true;
    s.maxAppOpenId = "max-live-app-open";
    s.admobAppOpenId = "admob-live-app-open";
    s.maxBannerId = "max-live-banner";
    s.admobBannerId = "admob-live-banner";
    s.maxAdaptiveId = "max-live-mrec";
    s.admobAdaptiveId = "admob-live-adaptive";
    s.maxInterstitialId = "max-live-inter";
    s.admobRewardedInterstitialId = "admob-live-ri";
    s.maxRewardedVideoId = "max-live-rewarded";
    s.admobTestBannerId = "admob-test-banner";
    s.admobTestAppOpenId = "admob-test-app-open";
    s.admobTestRewardedInterstitialId = "admob-test-ri";
    s.maxTestBannerId = "max-test-banner";
    s.maxTestInterstitialId = "max-test-inter";
    s.maxTestRewardedId = "max-test-rewarded";
    s.maxTestAppOpenId = "max-test-app-open";
    return s;
}

class AdManagersTest : public testing::Test {
  public:
    void SetUp() override {
        engine::SetPrefs(nullptr);
        engine::Prefs().DeleteAll();
        engine::SetAdmobNetwork(&admobNet);
        engine::SetMaxNetwork(&maxNet);
        // Whatever the developer's environment asks for, a test starts with networks that work.
        for (engine::StandInAdNetwork* n : {&admobNet, &maxNet}) {
            n->SetLoadsFail(false);
            n->SetDisplaysFail(false);
        }
        // The switches stay as each test sets them: no fetch ever completes.
        services.remoteConfig.SetFetchFails(true);
        rc = MakeManager(SceneTable());
        rc->isInitialized = true;
        engine::ConstructionScope scope;
        engine::CreateObject("FirebaseAnalytics")->AddComponent<game::FirebaseAnalytics>();
    }
    void TearDown() override { eng.Shutdown(); }

    /// The overlay and both managers, as the start makes them, then `seconds` of frames.
    void Start(const game::AdSettings& settings = AllFormats(), float seconds = 6) {
        game::CreateAdObjects(eng, settings);
        admob = game::AdmobAdsManager::Instance();
        max = game::MaxMediationManager::Instance();
        overlay = eng.FindObjectOfType<game::TestAdOverlay>();
        Run(seconds);
    }
    void Run(float seconds) { eng.RunFor(seconds); }

    void Set(AD_Placeholders id, bool value) {
        for (auto& v : rc->remoteConfigVariables)
            if (v.placeholderName == id) v.boolValue = value;
    }
    void SetInt(AD_Placeholders id, int value) {
        for (auto& v : rc->remoteConfigVariables)
            if (v.placeholderName == id) v.integerValue = value;
    }
    static std::size_t LogLines(std::string_view text) {
        std::size_t n = 0;
        for (const auto& l : engine::LogSink::Lines()) n += l.text == text;
        return n;
    }
    /// The format on screen, "none" when nothing is.
    std::string OnScreen(engine::StandInAdNetwork& n) const {
        auto ad = n.ScreenAd();
        return ad ? std::string(engine::AdFormatName(ad->format)) : "none";
    }

    services_test::InstalledServices services;
    prefs_test::LogCapture log;
    engine::StandInAdNetwork admobNet{"admob"};
    engine::StandInAdNetwork maxNet{"max"};
    engine::Engine eng;
    game::RemoteConfigManager* rc = nullptr;
    game::AdmobAdsManager* admob = nullptr;
    game::MaxMediationManager* max = nullptr;
    game::TestAdOverlay* overlay = nullptr;
};

}  // namespace ads_test
