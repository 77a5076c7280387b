/*
 * Drives the direct network's ad manager against a test network whose request counters and screen
 * show what the manager really asked for. The fixture's Start builds the managers and by default
 * runs 6 s, enough for initialisation and the first loads; a test then makes a request, lets time
 * pass with Run and reads the view state. The countdown tests follow one path: panel and texts for
 * 4 s, then either an ad whose outcome decides between reward and skip, or no ad and the skip
 * action alone.
 */
#include "game/ads/admob_ads_manager.hpp"

#include <gtest/gtest.h>

#include "tests/game/ads/ad_managers_test_support.hpp"

namespace {

using ads_test::AdManagersTest;
using engine::AdFormat;
using game::AdsViewState;

using AdmobAdsManagerTest = AdManagersTest;

TEST_F(AdmobAdsManagerTest, FirstBannerRequestLoadsAndShowsOnLoadASecondWhileLoadingDoesNothing) {
    Start();
    ASSERT_TRUE(admob->isAdmobInitialized);
    admob->RequestAndShowAdmobBanner();
    EXPECT_EQ(admob->admobBannerViewState, AdsViewState::IsLoading);
    EXPECT_EQ(LogLines("admob after returnIdle"), 1u);
    admob->RequestAndShowAdmobBanner();
    // Both requests came before another frame ran, so the second met IsLoading and was dropped.
    // Once loaded, the banner goes up without a further call.
    EXPECT_EQ(admobNet.LoadRequestCount(AdFormat::Banner), 1);
    EXPECT_FALSE(admobNet.ScreenView(AdFormat::Banner));
    Run(1);
    EXPECT_EQ(admob->admobBannerViewState, AdsViewState::IsShowing);
    ASSERT_TRUE(admobNet.ScreenView(AdFormat::Banner));
    EXPECT_EQ(admobNet.ScreenView(AdFormat::Banner)->adUnitId, "admob-test-banner");
    EXPECT_EQ(admobNet.LoadRequestCount(AdFormat::Banner), 1);
}

TEST_F(AdmobAdsManagerTest, AHiddenBannerIsShownAgainWithoutANewLoad) {
    Start();
    admob->RequestAndShowAdmobBanner();
    Run(1);
    admob->HideAdmobBanner();
    EXPECT_EQ(admob->admobBannerViewState, AdsViewState::IsLoaded);
    EXPECT_FALSE(admobNet.ScreenView(AdFormat::Banner));
    // No frame runs between this call and the checks: the view kept by HideAdmobBanner goes up at
    // once, and the load count stays at 1.
    admob->RequestAndShowAdmobBanner();
    EXPECT_EQ(admob->admobBannerViewState, AdsViewState::IsShowing);
    EXPECT_TRUE(admobNet.ScreenView(AdFormat::Banner));
    EXPECT_EQ(admobNet.LoadRequestCount(AdFormat::Banner), 1);
}

// Counts the three actions in the order startCountDown takes them: reward, skip, claim. The
// lambdas hold this, so the object must stay in place as long as the countdown or its ad can still
// call back.
struct Countdown {
    int rewards = 0, skips = 0, claims = 0;
    void Start(game::AdmobAdsManager& m) {
        m.startCountDown([this] { ++rewards; }, [this] { ++skips; }, [this] { ++claims; });
    }
};

TEST_F(AdmobAdsManagerTest, CountdownTextsReadFiveThreeTwoOneThenTheAdOpensFourSecondsIn) {
    Start();
    ASSERT_EQ(admob->rewardedInterstitialViewState, AdsViewState::IsLoaded);
    Countdown c;
    c.Start(*admob);
    EXPECT_TRUE(admob->timerPanel->ActiveSelf());
    // Read before any frame, then once a second: at 0, 1, 2 and 3 s the text says 5, 3, 2 and 1,
    // with no 4 at these points.
    std::vector<std::string> texts{admob->timerTxt->text};
    for (int s = 1; s <= 3; ++s) {
        Run(1);
        texts.push_back(admob->timerTxt->text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"AD STARTING IN 5", "AD STARTING IN 3",
                                               "AD STARTING IN 2", "AD STARTING IN 1"}));
    EXPECT_EQ(admobNet.ShowRequestCount(AdFormat::RewardedInterstitial), 0);
    // Reaches 4.1 s, just past the countdown's end, when the show request goes out. The further
    // half second below leaves time for the ad to appear.
    Run(1.1f);
    EXPECT_FALSE(admob->timerPanel->ActiveSelf());
    EXPECT_EQ(admobNet.ShowRequestCount(AdFormat::RewardedInterstitial), 1);
    Run(0.5f);
    EXPECT_EQ(OnScreen(admobNet), "rewarded_interstitial");
    // Rewarded only once the video has played to its end; then the granted panel shows.
    Run(4);
    EXPECT_EQ(c.rewards, 0);
    // Added to the 4 s already watched, so the video is over whatever length the network is set
    // to.
    Run(admobNet.Screen().videoSeconds);
    EXPECT_EQ(c.rewards, 1);
    EXPECT_EQ(c.skips, 0);
    EXPECT_TRUE(admob->rewardedGrantedPanel->ActiveSelf());
    ASSERT_TRUE(admobNet.PressClose());
    Run(1);
    EXPECT_EQ(c.skips, 0) << "a reward earned is never followed by the skip action";
    admob->claimRewardBtn->onClick.Invoke();
    EXPECT_EQ(c.claims, 1);
    EXPECT_FALSE(admob->rewardedGrantedPanel->ActiveSelf());
}

TEST_F(AdmobAdsManagerTest, SkipDuringTheCountdownRunsTheSkipActionOnceAndShowsNoAd) {
    Start();
    Countdown c;
    c.Start(*admob);
    Run(1.5f);
    admob->skipRewardedInterBtn->onClick.Invoke();
    EXPECT_EQ(c.skips, 1);
    EXPECT_FALSE(admob->timerPanel->ActiveSelf());
    const std::string textAtSkip = admob->timerTxt->text;
    // The routine runs on quietly to its end, 4 s after its start, and stops there.
    Run(1);
    // At 1.5 s the text was on 3 and at 2.5 s it is on 2, so the routine is still counting behind
    // the hidden panel.
    EXPECT_NE(admob->timerTxt->text, textAtSkip);
    Run(2);
    EXPECT_EQ(admob->timerTxt->text, "AD STARTING IN 0");
    Run(5);
    EXPECT_EQ(c.skips, 1);
    EXPECT_EQ(c.rewards, 0);
    EXPECT_EQ(admobNet.ShowRequestCount(AdFormat::RewardedInterstitial), 0);
    EXPECT_EQ(OnScreen(admobNet), "none");
    EXPECT_FALSE(admob->timerPanel->ActiveSelf());
}

TEST_F(AdmobAdsManagerTest, ACountdownEndingOfflineSkipsInsteadOfShowing) {
    Start();
    Countdown c;
    c.Start(*admob);
    Run(3.5f);
    // The countdown began online and loses the connection half a second before its end, so the
    // skip shows that the connection is looked at when the ad is due, not just at the start.
    services_test::InstalledServices::SetOnline(false);
    Run(1);
    EXPECT_EQ(c.skips, 1);
    EXPECT_EQ(c.rewards, 0);
    EXPECT_EQ(admobNet.ShowRequestCount(AdFormat::RewardedInterstitial), 0);
    EXPECT_FALSE(admob->timerPanel->ActiveSelf());
}

TEST_F(AdmobAdsManagerTest, AfterAnAdClosedWithoutRewardTheNextCountdownShowsItsPanelAgain) {
    Start();
    Countdown c;
    c.Start(*admob);
    Run(4.6f);
    ASSERT_EQ(OnScreen(admobNet), "rewarded_interstitial");
    ASSERT_TRUE(admobNet.Skip());
    Run(1);
    EXPECT_EQ(c.skips, 1) << "the skip path runs the caller's skip action";
    EXPECT_EQ(c.rewards, 0);
    EXPECT_FALSE(admob->timerPanel->ActiveSelf());
    Countdown next;
    next.Start(*admob);
    EXPECT_TRUE(admob->timerPanel->ActiveSelf());
    EXPECT_EQ(admob->timerTxt->text, "AD STARTING IN 5");
}

TEST_F(AdmobAdsManagerTest, AFailedDisplayRunsTheSkipActionAndNeverTheReward) {
    Start();
    // Set after Start, so the ad is already loaded and only its display fails. By 20 s the state
    // is IsLoaded again, ready for another countdown.
    admobNet.SetDisplaysFail(true);
    Countdown c;
    c.Start(*admob);
    Run(20);
    EXPECT_EQ(c.rewards, 0);
    EXPECT_EQ(c.skips, 1);
    EXPECT_EQ(admob->rewardedInterstitialViewState, AdsViewState::IsLoaded);
}

TEST_F(AdmobAdsManagerTest, TheFourthAppOpenLoadFailureLogsItsLineAndSoDoesEveryLaterOne) {
    engine::AdNetworkBehaviour never = admobNet.Behaviour();
    // With a fill rate of 0 no app-open load succeeds. It is set before Start so that the start's
    // own request fails too and counts as attempt 1.
    never.Of(AdFormat::AppOpen).fillRate = 0;
    admobNet.SetBehaviour(never, admobNet.Screen());
    Start();
    // The request routine made the first attempt.
    EXPECT_EQ(admob->appOpenFailedCount, 1);
    std::vector<std::size_t> lines;
    for (int attempt = 2; attempt <= 6; ++attempt) {
        admob->LoadAppOpenAd();
        Run(1);
        lines.push_back(LogLines("admobAppOpenFailedToloadThreeTimes"));
    }
    // One entry per attempt from 2 to 6: failures 2 and 3 add no line, while 4, 5 and 6 add one
    // each. The final count of 6 also shows that no retries came on top of these calls.
    EXPECT_EQ(lines, (std::vector<std::size_t>{0, 0, 1, 2, 3}));
    EXPECT_EQ(admob->appOpenFailedCount, 6);
    EXPECT_EQ(admob->admobOpenAppViewState, AdsViewState::Idle);
}

TEST_F(AdmobAdsManagerTest, LiveModeRequestsTheDesignersIdsAndTestModeTheNetworksTestIds) {
    Start(ads_test::AllFormats(game::AdsType::LiveAds), 0.1f);
    EXPECT_EQ(admob->bannerId, "admob-live-banner");
    EXPECT_EQ(admob->adaptiveId, "admob-live-adaptive");
    EXPECT_EQ(admob->openAppAdsId, "admob-live-app-open");
    EXPECT_EQ(admob->rewardedInterstitialId, "admob-live-ri");
    admob->adsType = game::AdsType::TestAds;
    admob->SetAdIds();
    EXPECT_EQ(admob->bannerId, "admob-test-banner");
    EXPECT_EQ(admob->adaptiveId, "admob-test-banner") << "the adaptive view shares the test banner";
    EXPECT_EQ(admob->openAppAdsId, "admob-test-app-open");
}

TEST_F(AdmobAdsManagerTest, PaidImpressionsReachAttributionOnlyAfterGameTimeRuns) {
    Start();
    ASSERT_EQ(admob->admobOpenAppViewState, AdsViewState::IsLoaded);
    const std::size_t before = services.attribution.Reports().size();
    const std::size_t eventsBefore = services.analytics.CountOf("ad_impression");
    admob->ShowOpenAppAdIfAvailable();
    // Frames go on while game time stands still: the ad still opens, but the 0.6 s wait before the
    // report makes no progress until the scale is 1 again.
    engine::Time::SetTimeScale(0);
    Run(2);
    EXPECT_EQ(OnScreen(admobNet), "app_open");
    EXPECT_EQ(services.attribution.Reports().size(), before) << "waits 0.6 s of game time";
    engine::Time::SetTimeScale(1);
    Run(1);
    ASSERT_EQ(services.attribution.Reports().size(), before + 1);
    const engine::AdRevenueRecord& r = services.attribution.Reports().back();
    EXPECT_EQ(r.data.monetizationNetwork, "af_ad_revenue");
    EXPECT_EQ(r.data.mediationNetwork, engine::MediationNetwork::GoogleAdMob);
    EXPECT_EQ(r.data.currencyIso4217Code, "USD");
    // The expected revenue is read from the network's own setting; the record carries it converted
    // in eventRevenue and as raw micros, in text, in ecpm_payload.
    const auto micros = admobNet.Behaviour().Of(AdFormat::AppOpen).revenueMicros;
    EXPECT_EQ(r.data.eventRevenue, game::FirebaseAnalytics::MicrosToRevenue(micros));
    EXPECT_EQ(r.parameters, (engine::AdRevenueParameters{{"ad_unit", "admob-test-app-open"},
                                                         {"ad_type", "AdValue"},
                                                         {"ecpm_payload", std::to_string(micros)}}));
    EXPECT_EQ(services.analytics.CountOf("ad_impression"), eventsBefore)
        << "no analytics event for the direct network's revenue";
}

}  // namespace
