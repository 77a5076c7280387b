#include "game/ads/max_mediation_manager.hpp"

#include <gtest/gtest.h>

#include "tests/game/ads/ad_managers_test_support.hpp"

namespace {

using ads_test::AdManagersTest;
using engine::AdFormat;
using game::AdViewState;
using game::AD_Placeholders;
using game::KVT_AdsManager;

using MaxMediationManagerTest = AdManagersTest;

TEST_F(MaxMediationManagerTest, AfterAnInterstitialTheCapTimeHoldsTheNextOneFor30RealSeconds) {
    Start();
    ASSERT_EQ(max->CappingTime, 30);
    ASSERT_TRUE(max->IsInterstitialLoaded());
    max->ShowInterstitialAd();
    Run(0.5f);
    ASSERT_EQ(OnScreen(maxNet), "interstitial");
    EXPECT_FALSE(maxNet.PressClose()) << "the close button comes after a few seconds";
    Run(maxNet.Screen().closeButtonAfter);
    ASSERT_TRUE(maxNet.PressClose());
    Run(1);
    ASSERT_TRUE(maxNet.IsReady(AdFormat::Interstitial)) << "the next one loaded meanwhile";
    EXPECT_FALSE(max->IsInterstitialLoaded());
    // Counted before the refused request, so an equal count later proves that the request was
    // dropped and not merely delayed.
    const int shows = maxNet.ShowRequestCount(AdFormat::Interstitial);
    max->ShowInterstitialAd();
    // Real time: a frozen game does not stretch the cap.
    engine::Time::SetTimeScale(0);
    // The cap runs from the close. At the end of the next Run 1 + 25 + 3 = 29 seconds have passed,
    // still under 30; another 1.5 makes 30.5 and opens it. Counted in scaled time, the total would
    // be just 5.5.
    Run(25);
    engine::Time::SetTimeScale(1);
    Run(3);
    EXPECT_EQ(maxNet.ShowRequestCount(AdFormat::Interstitial), shows);
    EXPECT_FALSE(max->IsInterstitialLoaded());
    Run(1.5f);
    EXPECT_TRUE(max->IsInterstitialLoaded());
    max->ShowInterstitialAd();
    Run(0.5f);
    EXPECT_EQ(OnScreen(maxNet), "interstitial");
}

TEST_F(MaxMediationManagerTest, ACapTimeChangedAfterTheNetworkStartedAppliesOnlyToTheNextRun) {
    Start();
    // The manager took its cap when the network started, so the new value of 5 leaves CappingTime
    // at 30.
    SetInt(AD_Placeholders::interstitialCapTime, 5);
    Run(3);
    EXPECT_EQ(max->CappingTime, 30);
}

TEST_F(MaxMediationManagerTest, TwoRewardedRequestsBeforeTheRewardRunOnlyTheSecondAction) {
    Start();
    ASSERT_TRUE(max->IsRewardedVideoAvailable());
    int first = 0, second = 0;
    KVT_AdsManager::ShowRewardedVideo([&] { ++first; });
    Run(0.5f);
    ASSERT_EQ(OnScreen(maxNet), "rewarded");
    // Asked again while the first video plays: the new action replaces the first.
    KVT_AdsManager::ShowRewardedVideo([&] { ++second; });
    // Past the end of the first video, so its reward has been earned and has run whichever action
    // is held by then.
    Run(maxNet.Screen().videoSeconds + 0.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(MaxMediationManagerTest, TheRewardRunsPointTwoSecondsAfterItIsEarnedWhileStillWatching) {
    Start();
    int rewards = 0;
    KVT_AdsManager::ShowRewardedVideo([&] { ++rewards; });
    Run(0.4f);
    ASSERT_EQ(OnScreen(maxNet), "rewarded");
    // Completes the video without closing it, which separates earning the reward from leaving the
    // ad.
    ASSERT_TRUE(maxNet.Finish());
    EXPECT_FALSE(maxNet.ScreenAd()->progress < 1);
    // Earned notification next frame, the action 0.2 s of real time after it.
    Run(0.1f);
    EXPECT_EQ(rewards, 0);
    // Now 0.3 seconds after the finish, beyond the frame plus 0.2 second delay; at 0.1 the count
    // was still 0.
    Run(0.2f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(OnScreen(maxNet), "rewarded") << "still on screen: not closed yet";
    ASSERT_TRUE(maxNet.PressClose());
    Run(2);
    // Closing must not grant a second time, so the count stays at 1.
    EXPECT_EQ(rewards, 1);
}

TEST_F(MaxMediationManagerTest, AVideoLeftEarlyOrFailingToDisplayNeverGrants) {
    Start();
    int rewards = 0;
    KVT_AdsManager::ShowRewardedVideo([&] { ++rewards; });
    Run(3);
    ASSERT_EQ(OnScreen(maxNet), "rewarded");
    EXPECT_FALSE(maxNet.PressClose()) << "no close button before the video's end";
    ASSERT_TRUE(maxNet.Skip());
    // Longer than the whole video, so a reward wrongly tied to elapsed time would have shown up by
    // now.
    Run(maxNet.Screen().videoSeconds + 2);
    EXPECT_EQ(rewards, 0);
    ASSERT_TRUE(max->IsRewardedVideoAvailable()) << "the next video loaded after the close";

    maxNet.SetDisplaysFail(true);
    KVT_AdsManager::ShowRewardedVideo([&] { ++rewards; });
    Run(1);
    // A failed display puts the state back to IsLoaded instead of leaving it stuck as showing.
    EXPECT_EQ(max->RewardedViewState, AdViewState::IsLoaded);
    EXPECT_FALSE(game::MaxMediationManager::onRewardedVideoAdsCompleteAction())
        << "the held action is dropped after a failed display";
    Run(10);
    EXPECT_EQ(rewards, 0);
}

TEST_F(MaxMediationManagerTest, TestModeOpensTheDebuggerAtStartAndAgainWhenInitialised) {
    // Creates the objects directly instead of through Start, so the first count can be read before
    // any time has passed.
    game::CreateAdObjects(eng, ads_test::AllFormats());
    EXPECT_EQ(maxNet.DebuggerOpenCount(), 1);
    Run(6);
    EXPECT_TRUE(game::MaxMediationManager::Instance()->isMaxSdkInitialized);
    EXPECT_EQ(maxNet.DebuggerOpenCount(), 2);
}

TEST_F(MaxMediationManagerTest, LiveModeNeverOpensTheDebuggerAndRequestsTheLiveIds) {
    // The ids are copied from the live set at startup, so the mode has to be chosen here.
    Start(ads_test::AllFormats(game::AdsType::LiveAds));
    EXPECT_EQ(maxNet.DebuggerOpenCount(), 0);
    EXPECT_EQ(max->RewardedId, "max-live-rewarded");
    EXPECT_EQ(max->InterstitialId, "max-live-inter");
    EXPECT_EQ(max->mrecAdUnitId, "max-live-mrec");
}

TEST_F(MaxMediationManagerTest, OnlyTheFourthAndLaterRewardedLoadFailuresLogTheirLine) {
    // A copy with one format changed: rewarded loads always fail and the other formats behave as
    // before. Installed before Start so that the first load fails too.
    engine::AdNetworkBehaviour never = maxNet.Behaviour();
    never.Of(AdFormat::Rewarded).fillRate = 0;
    maxNet.SetBehaviour(never, maxNet.Screen());
    Start();
    ASSERT_EQ(max->rewardedVideoFailedCount, 1);
    std::vector<std::size_t> lines;
    for (int attempt = 2; attempt <= 5; ++attempt) {
        max->LoadRewardedAd();
        Run(1.5f);
        lines.push_back(LogLines("MaxRewardedAdLoadedFailedThreeTimes"));
    }
    // Start made failure 1, so the entries stand for failures 2 to 5: none, none, then one line
    // each for the fourth and fifth.
    EXPECT_EQ(lines, (std::vector<std::size_t>{0, 0, 1, 2}));
    EXPECT_FALSE(KVT_AdsManager::IsRewardedVideoAvailable());
}

TEST_F(MaxMediationManagerTest, EachPaidImpressionGoesToAnalyticsAndAttributionAsReported) {
    Start();
    const std::size_t reports = services.attribution.Reports().size();
    KVT_AdsManager::ShowRewardedVideo([] {});
    Run(2);
    const auto micros = maxNet.Behaviour().Of(AdFormat::Rewarded).revenueMicros;
    // Micros are millionths of the currency unit, so 2500000 would be reported as 2.5.
    const double revenue = static_cast<double>(micros) / 1000000.0;
    ASSERT_EQ(services.analytics.CountOf("ad_impression"), 1u);
    const engine::AnalyticsEventRecord& e = services.analytics.Events().back();
    ASSERT_EQ(e.parameters.size(), 6u);
    // Compared by index, so the order of the parameters counts too; the first string of each pair
    // just labels a failure.
    const std::vector<std::pair<std::string, engine::AnalyticsParameter>> want = {
        {"ad_platform", {"ad_platform", std::string("AppLovin")}},
        {"ad_source", {"ad_source", std::string("StandIn")}},
        {"ad_unit_name", {"ad_unit_name", std::string("max-test-rewarded")}},
        {"ad_format", {"ad_format", std::string("REWARDED")}},
        {"value", {"value", revenue}},
        {"currency", {"currency", std::string("USD")}},
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(e.parameters[i].name, want[i].second.name);
        EXPECT_EQ(e.parameters[i].value, want[i].second.value) << want[i].first;
    }
    // Measured against the count taken after Start, so one impression must add exactly one report.
    ASSERT_EQ(services.attribution.Reports().size(), reports + 1);
    const engine::AdRevenueRecord& r = services.attribution.Reports().back();
    EXPECT_EQ(r.data.mediationNetwork, engine::MediationNetwork::ApplovinMax);
    EXPECT_EQ(r.data.eventRevenue, revenue);
    EXPECT_EQ(r.parameters, (engine::AdRevenueParameters{
                                {"ad_unit", "max-test-rewarded"},
                                {"ad_type", "REWARDED"},
                                {"placement", ""},
                                {"ecpm_payload", game::FirebaseAnalytics::RevenueText(revenue)}}));
}

TEST_F(MaxMediationManagerTest, NoAdIsEverShownWhileHideAllAdsIsOn) {
    Set(AD_Placeholders::hideAllAds, true);
    // Opens the level gate, which leaves hideAllAds as the reason why no interstitial appears.
    SetInt(AD_Placeholders::adsShowAfterLevels, 0);
    Start();
    EXPECT_FALSE(max->isMaxSdkInitialized);
    EXPECT_FALSE(admob->isAdmobInitialized);
    int rewards = 0;
    // Three rounds of 6 seconds leave time for a late load or a delayed show to appear.
    for (int round = 0; round < 3; ++round) {
        KVT_AdsManager::ShowBanner();
        KVT_AdsManager::ShowInterstitial(AD_Placeholders::useGameplayInterstitial, false);
        KVT_AdsManager::ShowRewardedVideo([&] { ++rewards; });
        KVT_AdsManager::ShowAppOpen();
        KVT_AdsManager::ShowRewardedInterstitial([&] { ++rewards; }, {}, {});
        Run(6);
        for (engine::StandInAdNetwork* n : {&admobNet, &maxNet}) {
            EXPECT_EQ(OnScreen(*n), "none");
            EXPECT_FALSE(n->ScreenView(AdFormat::Banner));
            EXPECT_FALSE(n->ScreenView(AdFormat::MRec));
        }
    }
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(services.attribution.Reports().size(), 0u);
}

}  // namespace
