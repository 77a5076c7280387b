/*
 * Calls the static KVT_AdsManager operations and checks which ad manager each one reaches, in what
 * order, and what it logs. The fixture puts three recording fakes behind the AdManagers lookups,
 * so a call runs from KVT_AdsManager through a lookup into a fake's call list. Tests steer the
 * route with remote configuration switches, network reachability and the fakes' ready flags, and
 * set a has flag to false to make a lookup return null. Call lists, log sink and switches persist
 * within a test, so steps that compare a whole list or an empty log clear them first.
 */
#include "game/ads/kvt_ads_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/ads/ad_managers.hpp"
#include "game/profile/game_manager.hpp"
#include "tests/engine/services/services_test_support.hpp"
#include "tests/game/ads/remote_config_test_support.hpp"

namespace {

using game::AD_Placeholders;
using game::AdsViewState;
using game::KVT_AdsManager;
using Calls = std::vector<std::string>;

// Each override logs its own name before answering, readiness queries included. An empty list
// therefore proves that the manager was not even asked, not just that nothing was shown.
struct FakeMax : game::MaxMediationManagerApi {
    Calls calls;
    bool interstitialReady = false, rewardedReady = false, appOpenReady = false;
    // Kept rather than run, so a test decides when the reward is earned by calling it. It stays
    // empty until ShowRewardedVideo reaches this fake.
    std::function<void()> rewardAction;
    void RequestAndShowBanner() override { calls.push_back("RequestAndShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    bool IsInterstitialLoaded() override {
        calls.push_back("IsInterstitialLoaded");
        return interstitialReady;
    }
    void ShowInterstitialAd() override { calls.push_back("ShowInterstitialAd"); }
    bool IsRewardedVideoAvailable() override {
        calls.push_back("IsRewardedVideoAvailable");
        return rewardedReady;
    }
    void ShowRewardedVideo(std::function<void()> action) override {
        calls.push_back("ShowRewardedVideo");
        rewardAction = std::move(action);
    }
    void ShowAppOpenAdIfReady() override { calls.push_back("ShowAppOpenAdIfReady"); }
    bool IsMaxAppopenReady() override {
        calls.push_back("IsMaxAppopenReady");
        return appOpenReady;
    }
};

// The two view state getters are not recorded, so this list holds commands alone and reading a
// state does not disturb a comparison.
struct FakeAdmob : game::AdmobAdsManagerApi {
    Calls calls;
    AdsViewState rewardedInterstitial = AdsViewState::Idle, appOpen = AdsViewState::Idle;
    int countdowns = 0;
    void RequestAndShowAdmobBanner() override { calls.push_back("RequestAndShowAdmobBanner"); }
    void HideAdmobBanner() override { calls.push_back("HideAdmobBanner"); }
    void ShowOpenAppAdIfAvailable() override { calls.push_back("ShowOpenAppAdIfAvailable"); }
    // The three callbacks are dropped, so no reward or cancel action can run through this fake; a
    // test sees just that the countdown was requested.
    void startCountDown(std::function<void()>, std::function<void()>,
                        std::function<void()>) override {
        calls.push_back("startCountDown");
    }
    AdsViewState RewardedInterstitialViewState() const override { return rewardedInterstitial; }
    AdsViewState AdmobOpenAppViewState() const override { return appOpen; }
};

struct FakeConfig : game::AdsConfigManagerApi {
    Calls calls;
    // The answer CheckInternet gives. It has nothing to do with the simulated reachability, which
    // lets a test tell the two apart.
    bool usesPanel = true;
    bool CheckInternet() override {
        calls.push_back("CheckInternet");
        return usesPanel;
    }
    void CheckNetworkConnection() override { calls.push_back("CheckNetworkConnection"); }
};

class KVT_AdsManagerTest : public testing::Test {
  public:
    void SetUp() override {
        // Preferences are reset and emptied before the configuration manager is created, so values
        // stored by an earlier test are not there when it starts.
        engine::SetPrefs(nullptr);
        engine::Prefs().DeleteAll();
        // The switches stay as each test sets them: no fetch ever completes.
        services.remoteConfig.SetFetchFails(true);
        rc = ads_test::MakeManager(ads_test::SceneTable());
        // The lambdas read the has flags at each lookup, so a test can take a manager away halfway
        // through without installing anything again. They capture the fixture, and the next SetUp
        // replaces them with ones for its own fixture.
        game::AdManagers::SetAdmobLookup([this] { return hasAdmob ? &admob : nullptr; });
        game::AdManagers::SetMaxLookup([this] { return hasMax ? &max : nullptr; });
        game::AdManagers::SetConfigLookup([this] { return hasConfig ? &config : nullptr; });
        // A threshold of 0 keeps the level gate open, so tests about other switches need not set a
        // level number.
        SetInt(AD_Placeholders::adsShowAfterLevels, 0);
        // Last on purpose: lines logged while the objects above are built would break the tests
        // that expect an empty log.
        engine::LogSink::Clear();
    }
    // Writes straight into the live manager's list, so the change counts from the next operation.
    // A name that is not in the list changes nothing and gives no error. Needs rc to be alive.
    void Set(AD_Placeholders id, bool value) {
        for (auto& v : rc->remoteConfigVariables)
            if (v.placeholderName == id) v.boolValue = value;
    }
    void SetInt(AD_Placeholders id, int value) {
        for (auto& v : rc->remoteConfigVariables)
            if (v.placeholderName == id) v.integerValue = value;
    }
    // Empties the call lists alone; ready flags, view states and a held rewardAction carry over
    // into the next step.
    void ClearCalls() {
        max.calls.clear();
        admob.calls.clear();
        config.calls.clear();
    }
    // Text and level must both match, since some messages differ in level alone. The comparison
    // adds 1 for a match and 0 otherwise.
    static std::size_t Lines(const char* text, engine::LogLevel level) {
        std::size_t n = 0;
        for (const auto& l : engine::LogSink::Lines()) n += (l.text == text && l.level == level);
        return n;
    }

    // Members are built in this order and destroyed in reverse, so the services exist before the
    // engine and outlive it.
    services_test::InstalledServices services;
    prefs_test::LogCapture log;
    engine::Engine eng;
    // Not owned here: the manager belongs to an engine object, which one test destroys through
    // Owner().
    game::RemoteConfigManager* rc = nullptr;
    FakeMax max;
    FakeAdmob admob;
    FakeConfig config;
    bool hasMax = true, hasAdmob = true, hasConfig = true;
};

// The level gate must hold for each of these alike, so the threshold test loops over them on both
// sides of the limit.
constexpr AD_Placeholders kPlacements[] = {
    AD_Placeholders::useFailedInterstitial, AD_Placeholders::useGameplayInterstitial,
    AD_Placeholders::usePauseInterstitial, AD_Placeholders::miniGameInterstitial};

TEST_F(KVT_AdsManagerTest, NoInterstitialBelowTheLevelThresholdForAnyPlacementAndFromItOn) {
    SetInt(AD_Placeholders::adsShowAfterLevels, 3);
    max.interstitialReady = true;
    game::GameManager::SetNormalLevelNumber(2);
    // True means that interstitials are still held back: with a threshold of 3, level 2 gives true
    // and level 3 gives false.
    EXPECT_TRUE(KVT_AdsManager::CanShowInterstitialAfterLevels());
    for (AD_Placeholders placement : kPlacements)
        KVT_AdsManager::ShowInterstitial(placement, false);
    // IsInterstitialLoaded is missing too, so the level gate comes before the readiness query and
    // before the banner fallback.
    EXPECT_EQ(max.calls, Calls{}) << "not even a banner in its place";
    EXPECT_EQ(admob.calls, Calls{});

    game::GameManager::SetNormalLevelNumber(3);
    EXPECT_FALSE(KVT_AdsManager::CanShowInterstitialAfterLevels());
    for (AD_Placeholders placement : kPlacements) {
        SCOPED_TRACE(game::AD_PlaceholdersName(placement));
        ClearCalls();
        // The accessor returns a reference. Setting it to true first makes the false expected
        // below prove that ShowInterstitial cleared it, rather than that it was false all along.
        KVT_AdsManager::forceStopAdaptive() = true;
        KVT_AdsManager::ShowInterstitial(placement, true);
        EXPECT_EQ(max.calls, (Calls{"IsInterstitialLoaded", "ShowInterstitialAd"}));
        // Takes over the showAdaptive argument, true here, once an interstitial has been shown.
        EXPECT_TRUE(KVT_AdsManager::ShowAdaptiveAfterInter());
        EXPECT_FALSE(KVT_AdsManager::forceStopAdaptive());
    }
}

TEST_F(KVT_AdsManagerTest, APlacementSwitchedOffShowsTheBannerInsteadUnlessAllAdsAreHidden) {
    struct Case {
        bool hideAllAds;
        bool useAdomobBanner;
        Calls maxCalls;
        Calls admobCalls;
    };
    // useAdomobBanner picks which manager shows the replacement banner, and hideAllAds overrides
    // both choices. The last two rows differ in useAdomobBanner and still expect two empty lists.
    const Case cases[] = {
        {false, false, {"RequestAndShowBanner"}, {}},
        {false, true, {}, {"RequestAndShowAdmobBanner"}},
        {true, false, {}, {}},
        {true, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "hideAllAds " << c.hideAllAds << " useAdomobBanner " << c.useAdomobBanner);
        // All three switches are written in every round because the configuration is shared
        // between rounds.
        Set(AD_Placeholders::hideAllAds, c.hideAllAds);
        Set(AD_Placeholders::useAdomobBanner, c.useAdomobBanner);
        Set(AD_Placeholders::useGameplayInterstitial, false);
        ClearCalls();
        KVT_AdsManager::ShowInterstitial(AD_Placeholders::useGameplayInterstitial, false);
        // No IsInterstitialLoaded in any row: a placement that is switched off goes to the banner
        // without asking whether an interstitial is ready.
        EXPECT_EQ(max.calls, c.maxCalls);
        EXPECT_EQ(admob.calls, c.admobCalls);
    }
}

TEST_F(KVT_AdsManagerTest, APlacementSwitchedOnWithNoInterstitialReadyShowsNothingAndSaysSo) {
    Set(AD_Placeholders::useAdomobBanner, false);
    KVT_AdsManager::ShowInterstitial(AD_Placeholders::usePauseInterstitial, false);
    // The readiness test is asked (the mediation manager schedules a load there).
    EXPECT_EQ(max.calls, Calls{"IsInterstitialLoaded"});
    // interstitialReady keeps its default of false, so the manager exists and the message comes
    // from the failed readiness query. The same text is logged when there is no manager at all.
    EXPECT_EQ(engine::LogSink::CountOf("Ads Instance Not Found! Interstitial Not Available"), 1u);
    ClearCalls();
    KVT_AdsManager::ShowInterstitial(AD_Placeholders::usePauseInterstitial, true);
    EXPECT_EQ(max.calls, (Calls{"IsInterstitialLoaded", "HideBanner"}))
        << "with showAdaptive: the banner is hidden for the adaptive one";
    EXPECT_FALSE(KVT_AdsManager::ShowAdaptiveAfterInter()) << "set only when one is shown";
}

TEST_F(KVT_AdsManagerTest, OfflineARewardedVideoIsNeitherShownNorRewarded) {
    // A video is ready, so the connection alone can explain why nothing is shown.
    max.rewardedReady = true;
    int rewards = 0;
    services_test::InstalledServices::SetOnline(false);
    EXPECT_FALSE(KVT_AdsManager::IsRewardedVideoAvailable());
    KVT_AdsManager::ShowRewardedVideo([&] { ++rewards; });
    // The placement is switched on and the level gate is open, yet offline neither a readiness
    // query nor a replacement banner follows.
    KVT_AdsManager::ShowInterstitial(AD_Placeholders::useFailedInterstitial, false);
    KVT_AdsManager::ShowAppOpen();
    EXPECT_FALSE(KVT_AdsManager::IsAppOpenReady());
    EXPECT_EQ(max.calls, Calls{});
    // An empty std::function tests as false, so the reward action was not handed over.
    EXPECT_FALSE(max.rewardAction);
    // Gives a delayed reward one second to show up before the count is checked.
    eng.RunFor(1.0f);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(engine::LogSink::Lines().empty()) << "a missing connection is silent";

    services_test::InstalledServices::SetOnline(true);
    EXPECT_TRUE(KVT_AdsManager::IsRewardedVideoAvailable());
    KVT_AdsManager::ShowRewardedVideo([&] { ++rewards; });
    ASSERT_TRUE(max.rewardAction);
    // Plays the network's part. The count going from 0 to 1 shows that the caller's action
    // travelled through KVT_AdsManager to the manager.
    max.rewardAction();
    EXPECT_EQ(rewards, 1);
}

// hideAllAds stops the availability query but not the show, whereas canShowRewarded stops both.
// Callers that must respect hideAllAds have to ask IsRewardedVideoAvailable first.
TEST_F(KVT_AdsManagerTest, RewardedVideoSwitches) {
    max.rewardedReady = true;
    Set(AD_Placeholders::hideAllAds, true);
    EXPECT_FALSE(KVT_AdsManager::IsRewardedVideoAvailable());
    KVT_AdsManager::ShowRewardedVideo([] {});
    // The availability query left no entry although rewardedReady is true, so the switch is tested
    // before the manager is asked.
    EXPECT_EQ(max.calls, Calls{"ShowRewardedVideo"}) << "showing does not test hideAllAds";
    Set(AD_Placeholders::hideAllAds, false);
    Set(AD_Placeholders::canShowRewarded, false);
    ClearCalls();
    EXPECT_FALSE(KVT_AdsManager::IsRewardedVideoAvailable());
    KVT_AdsManager::ShowRewardedVideo([] {});
    EXPECT_EQ(max.calls, Calls{});
}

TEST_F(KVT_AdsManagerTest, HidingTheBannerWorksOfflineShowingItDoesNot) {
    services_test::InstalledServices::SetOnline(false);
    Set(AD_Placeholders::useAdomobBanner, true);
    KVT_AdsManager::ShowBanner();
    KVT_AdsManager::HideBanner();
    // A single entry: the offline ShowBanner added nothing, while HideBanner still got through.
    EXPECT_EQ(admob.calls, Calls{"HideAdmobBanner"});
    Set(AD_Placeholders::useAdomobBanner, false);
    KVT_AdsManager::HideBanner();
    // One entry again, so the earlier hide through the direct network did not also hide the
    // mediation banner.
    EXPECT_EQ(max.calls, Calls{"HideBanner"});
    // Switched to the direct network but it is missing: the mediation one hides.
    Set(AD_Placeholders::useAdomobBanner, true);
    hasAdmob = false;
    ClearCalls();
    KVT_AdsManager::HideBanner();
    EXPECT_EQ(max.calls, Calls{"HideBanner"});
}

TEST_F(KVT_AdsManagerTest, WithBannersSwitchedOffShowWarnsAndHideSaysSo) {
    Set(AD_Placeholders::canShowBanner, false);
    KVT_AdsManager::ShowBanner();
    KVT_AdsManager::HideBanner();
    // Showing logs a warning and hiding an info line, and the texts also differ in the case of one
    // letter, so both must be matched exactly.
    EXPECT_EQ(Lines("No Banner Ads To Show", engine::LogLevel::Warning), 1u);
    EXPECT_EQ(Lines("No Banner Ads to Hide", engine::LogLevel::Info), 1u);
    EXPECT_EQ(max.calls, Calls{});
    EXPECT_EQ(admob.calls, Calls{});
    // The master switch comes first and is silent.
    Set(AD_Placeholders::hideAllAds, true);
    engine::LogSink::Clear();
    KVT_AdsManager::ShowBanner();
    EXPECT_TRUE(engine::LogSink::Lines().empty());
}

TEST_F(KVT_AdsManagerTest, WithoutTheManagersEachOperationTakesItsNoManagerBranch) {
    // Every lookup now returns null, while the configuration manager stays alive and its switches
    // still choose the branch.
    hasMax = hasAdmob = hasConfig = false;
    struct Case {
        const char* what;
        // Gets the fixture as a parameter so that a table entry can set switches before it acts.
        // The second entry leaves useAdomobBanner off for the entries after it.
        std::function<void(KVT_AdsManagerTest&)> act;
        const char* line;
        engine::LogLevel level;
    };
    // The two banner entries expect the same text at different levels, Info for the direct network
    // and Warning for mediation, so the level is what tells the branches apart.
    const Case cases[] = {
        {"direct banner",
         [](KVT_AdsManagerTest& t) {
             t.Set(AD_Placeholders::useAdomobBanner, true);
             KVT_AdsManager::ShowBanner();
         },
         "NO Banner Ads Or Instance Found", engine::LogLevel::Info},
        {"mediation banner",
         [](KVT_AdsManagerTest& t) {
             t.Set(AD_Placeholders::useAdomobBanner, false);
             KVT_AdsManager::ShowBanner();
         },
         "NO Banner Ads Or Instance Found", engine::LogLevel::Warning},
        {"hide banner", [](KVT_AdsManagerTest&) { KVT_AdsManager::HideBanner(); },
         "NO Banner Ads to Hide Or Instance Found", engine::LogLevel::Info},
        {"rewarded video", [](KVT_AdsManagerTest&) { KVT_AdsManager::ShowRewardedVideo([] {}); },
         "Ads Instance Not Found!", engine::LogLevel::Info},
        {"rewarded interstitial",
         [](KVT_AdsManagerTest&) { KVT_AdsManager::ShowRewardedInterstitial({}, {}, {}); },
         "Ads Instance Not Found!", engine::LogLevel::Warning},
        {"interstitial",
         [](KVT_AdsManagerTest&) {
             KVT_AdsManager::ShowInterstitial(AD_Placeholders::useGameplayInterstitial, false);
         },
         "Ads Instance Not Found! Interstitial Not Available", engine::LogLevel::Info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogSink::Clear();
        c.act(*this);
        // Must be an ASSERT: with an empty log the index 0 below would be out of range.
        ASSERT_EQ(engine::LogSink::Lines().size(), 1u);
        EXPECT_EQ(engine::LogSink::Lines()[0].text, c.line);
        EXPECT_EQ(engine::LogSink::Lines()[0].level, c.level);
    }
    // From here on the operations have no message of their own: the queries answer false and the
    // commands do nothing, so the log must stay empty.
    engine::LogSink::Clear();
    EXPECT_FALSE(KVT_AdsManager::IsInterstitialLoaded());
    EXPECT_FALSE(KVT_AdsManager::IsRewardedVideoAvailable());
    EXPECT_FALSE(KVT_AdsManager::IsRewardedInterstitialAvailable());
    EXPECT_FALSE(KVT_AdsManager::IsAppOpenReady());
    EXPECT_FALSE(KVT_AdsManager::CheckInternet());
    KVT_AdsManager::ShowAppOpen();
    KVT_AdsManager::CheckNetworkConnection();
    KVT_AdsManager::ShowAdaptiveBanner();
    KVT_AdsManager::HideAdaptiveBanner();
    EXPECT_TRUE(engine::LogSink::Lines().empty());
}

TEST_F(KVT_AdsManagerTest, WithoutRemoteConfigurationEveryOperationReturnsQuietly) {
    // Everything is ready to show, so the missing configuration is the one reason left for the
    // silence.
    max.interstitialReady = max.rewardedReady = max.appOpenReady = true;
    engine::Destroy(rc->Owner());
    // The instance is expected to be gone after a frame has run. From here on rc must not be used,
    // which rules out Set and SetInt.
    eng.Frame(1.0f / 60);
    ASSERT_FALSE(game::RemoteConfigManager::Instance());
    engine::LogSink::Clear();
    KVT_AdsManager::ShowBanner();
    KVT_AdsManager::HideBanner();
    KVT_AdsManager::ShowInterstitial(AD_Placeholders::useGameplayInterstitial, false);
    KVT_AdsManager::ShowRewardedVideo([] {});
    KVT_AdsManager::ShowRewardedInterstitial({}, {}, {});
    KVT_AdsManager::ShowAppOpen();
    // False would normally mean that the level gate is open, yet the interstitial above was not
    // shown: missing configuration stops ShowInterstitial by itself.
    EXPECT_FALSE(KVT_AdsManager::CanShowInterstitialAfterLevels());
    EXPECT_FALSE(KVT_AdsManager::IsRewardedVideoAvailable());
    EXPECT_FALSE(KVT_AdsManager::IsAppOpenReady());
    EXPECT_EQ(max.calls, Calls{});
    EXPECT_EQ(admob.calls, Calls{});
    EXPECT_TRUE(engine::LogSink::Lines().empty());
}

TEST_F(KVT_AdsManagerTest, AppOpenGoesToTheNetworkTheSwitchNames) {
    struct Case {
        const char* what;
        bool canShowAppOpen, useAdmobAppOpen, admobPresent;
        AdsViewState admobState;
        bool maxReady;
        bool ready;
    };
    // With the direct switch on, a direct manager that is still loading gives false even though
    // mediation is ready, so there is no fallback between networks. Mediation answers in its place
    // just when the direct manager is absent, as in the fourth row.
    const Case cases[] = {
        {"switched off", false, true, true, AdsViewState::IsLoaded, true, false},
        {"direct, loaded", true, true, true, AdsViewState::IsLoaded, false, true},
        {"direct, still loading", true, true, true, AdsViewState::IsLoading, true, false},
        {"direct switch but no direct manager", true, true, false, AdsViewState::Idle, true, true},
        {"mediation, ready", true, false, true, AdsViewState::IsLoaded, true, true},
        {"mediation, not ready", true, false, true, AdsViewState::IsLoaded, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(AD_Placeholders::canShowAppOpen, c.canShowAppOpen);
        Set(AD_Placeholders::useAdmobAppOpen, c.useAdmobAppOpen);
        hasAdmob = c.admobPresent;
        admob.appOpen = c.admobState;
        max.appOpenReady = c.maxReady;
        EXPECT_EQ(KVT_AdsManager::IsAppOpenReady(), c.ready);
    }
    hasAdmob = true;
    Set(AD_Placeholders::canShowAppOpen, false);  // showing leaves that test to its callers
    Set(AD_Placeholders::useAdmobAppOpen, true);
    // The loop above left readiness queries in the mediation list, which would spoil the
    // comparisons below.
    ClearCalls();
    KVT_AdsManager::ShowAppOpen();
    EXPECT_EQ(admob.calls, Calls{"ShowOpenAppAdIfAvailable"});
    Set(AD_Placeholders::useAdmobAppOpen, false);
    KVT_AdsManager::ShowAppOpen();
    // One entry: showing asks no readiness query, and the direct show before it did not touch
    // mediation.
    EXPECT_EQ(max.calls, Calls{"ShowAppOpenAdIfReady"});
}

TEST_F(KVT_AdsManagerTest, RewardedInterstitialAndTheAdSettings) {
    admob.rewardedInterstitial = AdsViewState::IsLoaded;
    EXPECT_TRUE(KVT_AdsManager::IsRewardedInterstitialAvailable());
    Set(AD_Placeholders::hideAllAds, true);
    EXPECT_FALSE(KVT_AdsManager::IsRewardedInterstitialAvailable());
    services_test::InstalledServices::SetOnline(false);
    KVT_AdsManager::ShowRewardedInterstitial({}, {}, {});
    // Holds with hideAllAds on as well, so that switch guards the availability query and not the
    // show.
    EXPECT_EQ(admob.calls, Calls{"startCountDown"}) << "no connection test: the countdown checks";
    // True while offline, because the answer comes from the ads configuration manager and not from
    // the reachability that IsInternetAvailable reads.
    EXPECT_TRUE(KVT_AdsManager::CheckInternet());
    config.usesPanel = false;
    EXPECT_FALSE(KVT_AdsManager::CheckInternet());
    KVT_AdsManager::CheckNetworkConnection();
    EXPECT_EQ(config.calls, (Calls{"CheckInternet", "CheckInternet", "CheckNetworkConnection"}));
}

TEST_F(KVT_AdsManagerTest, ReachabilityThroughEitherNetworkCountsAsAConnection) {
    using engine::NetworkReachability;
    const std::pair<NetworkReachability, bool> cases[] = {
        {NetworkReachability::NotReachable, false},
        {NetworkReachability::ReachableViaCarrierDataNetwork, true},
        {NetworkReachability::ReachableViaLocalAreaNetwork, true}};
    for (const auto& [reachability, available] : cases) {
        // Set in the engine directly, since the on and off helper of the services cannot tell the
        // two kinds of connection apart.
        engine::SetInternetReachability(reachability);
        EXPECT_EQ(KVT_AdsManager::IsInternetAvailable(), available);
    }
}

}  // namespace
