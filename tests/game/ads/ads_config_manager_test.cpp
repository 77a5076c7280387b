#include "game/ads/ads_config_manager.hpp"

#include <gtest/gtest.h>

#include "engine/services/app_state_notifier.hpp"
#include "game/scenes/ads_config_builder.hpp"
#include "game/scenes/service_objects_builder.hpp"
#include "tests/game/ads/ad_managers_test_support.hpp"

namespace {

using ads_test::AdManagersTest;
using engine::AdFormat;
using engine::AdPosition;
using game::AdsConfigManager;
using game::AD_Placeholders;
using game::BannerPositions;

/// The ad settings object as the splash makes it, over the managers' test fixture (remote
/// switches all on, hideAllAds off, analytics up), with a "Menu" scene that counts its loads.
class AdsConfigManagerTest : public AdManagersTest {
  public:
    void SetUp() override {
        AdManagersTest::SetUp();
        eng.RegisterScene("Menu", [this] { ++menuLoads; });
    }

    /// Every format on, the splash's work on: the menu after 5 s, app-open ads on start and on
    /// resume, the no-internet panel in use.
    static game::AdSettings Splash() {
        game::AdSettings s = ads_test::AllFormats();
        s.isLoadNextScene = true;
        s.SceneName = "Menu";
        s.waitTime = 5;
        s.showAppOpenOnStart = true;
        s.showAppOpenOnResume = true;
        s.useNoInternetPanel = true;
        return s;
    }
    // The overlay must exist before the build, which takes it as an argument. The three pointers
    // are plain ones into the same root, so they are stale once a test destroys config->Owner()
    // and until the next Make().
    AdsConfigManager* Make(const game::AdSettings& settings) {
        overlay = game::EnsureAdOverlay(eng);
        engine::SceneObject* root = game::BuildAdsConfigObject(eng, settings, overlay, true);
        config = root->GetComponent<AdsConfigManager>();
        admob = root->GetComponent<game::AdmobAdsManager>();
        max = root->GetComponent<game::MaxMediationManager>();
        return config;
    }
    // Both changes happen with no frame between them, so what a test checks right afterwards was
    // done by the pause handling itself and not by an update.
    void ReturnToForeground() {
        eng.SetPaused(true);
        eng.SetPaused(false);
    }
    // A reference that was never set or whose object is gone counts as not shown, and so does an
    // object under an inactive parent.
    bool Shown(const engine::Ref<engine::SceneObject>& o) const {
        return o && o->ActiveInHierarchy();
    }

    AdsConfigManager* config = nullptr;
    // Counts runs of the scene's builder, so a menu loaded twice would show up as 2.
    int menuLoads = 0;
};

TEST_F(AdsConfigManagerTest, PositionsMapOntoEachNetworksOwnList) {
    // One setting has four results, since each manager has a simple banner and a larger one with
    // its own position. For Center the two simple banners get TopCenter while the adaptive banner
    // and the MREC get Centered.
    struct Case {
        BannerPositions setting;
        AdPosition admobBanner, admobAdaptive, maxBanner, maxMrec;
    };
    // Neither network's simple banner has a centre: a centre setting leaves both at the top.
    const Case cases[] = {
        {BannerPositions::TopCenter, AdPosition::TopCenter, AdPosition::TopCenter,
         AdPosition::TopCenter, AdPosition::TopCenter},
        {BannerPositions::TopLeft, AdPosition::TopLeft, AdPosition::TopLeft, AdPosition::TopLeft,
         AdPosition::TopLeft},
        {BannerPositions::TopRight, AdPosition::TopRight, AdPosition::TopRight,
         AdPosition::TopRight, AdPosition::TopRight},
        {BannerPositions::Center, AdPosition::TopCenter, AdPosition::Centered,
         AdPosition::TopCenter, AdPosition::Centered},
        {BannerPositions::BottomCenter, AdPosition::BottomCenter, AdPosition::BottomCenter,
         AdPosition::BottomCenter, AdPosition::BottomCenter},
        {BannerPositions::BottomLeft, AdPosition::BottomLeft, AdPosition::BottomLeft,
         AdPosition::BottomLeft, AdPosition::BottomLeft},
        {BannerPositions::BottomRight, AdPosition::BottomRight, AdPosition::BottomRight,
         AdPosition::BottomRight, AdPosition::BottomRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        game::AdSettings s = ads_test::AllFormats();
        s.bannerPosition = s.adaptivePosition = c.setting;
        Make(s);
        // Handed over at creation: the managers' start-up reads them.
        EXPECT_EQ(admob->bannerPosition, c.admobBanner);
        EXPECT_EQ(admob->adaptiveBannerPosition, c.admobAdaptive);
        EXPECT_EQ(max->bannerPos, c.maxBanner);
        EXPECT_EQ(max->mRecPos, c.maxMrec);
        // Without this the next row would build a second config component next to a live one, and
        // it would be removed again.
        eng.Destroy(config->Owner());
        eng.FlushForTest();
    }
}

TEST_F(AdsConfigManagerTest, TheManagersStartWithTheIdsTheSettingsHandThem) {
    // With LiveAds the live ids are expected although the settings carry test ids as well, for
    // example "admob-live-banner" and not "admob-test-banner". No frame runs before the checks.
    Make(ads_test::AllFormats(game::AdsType::LiveAds));
    EXPECT_EQ(admob->bannerId, "admob-live-banner");
    EXPECT_EQ(admob->openAppAdsId, "admob-live-app-open");
    EXPECT_EQ(max->InterstitialId, "max-live-inter");
    EXPECT_EQ(max->maxSdkKey, "key");
}

TEST_F(AdsConfigManagerTest, TheBackdropAndPanelsAreHandedOverTwoSecondsInOnlyWhileBannersMayShow) {
    // canShowBanner decides whether anything is handed over; useAdomobBanner then picks which
    // manager gets the backdrop. The panels go to the AdMob manager in either case, even when the
    // other one has the backdrop.
    struct Case {
        bool canShowBanner, useAdomobBanner;
        bool admobBackdrop, maxBackdrop, panels;
    };
    const Case cases[] = {
        {true, true, true, false, true},
        {true, false, false, true, true},
        // Without banners the direct network's manager gets no countdown panel either.
        {false, true, false, false, false},
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.canShowBanner) + std::to_string(c.useAdomobBanner));
        Set(AD_Placeholders::canShowBanner, c.canShowBanner);
        Set(AD_Placeholders::useAdomobBanner, c.useAdomobBanner);
        Make(ads_test::AllFormats());
        // The checks stand on both sides of the two-second mark: nothing at 1.9 s, everything the
        // row expects at 2.1 s.
        Run(1.9f);
        EXPECT_FALSE(admob->timerPanel);
        EXPECT_FALSE(admob->simpleBanner);
        Run(0.2f);
        EXPECT_EQ(static_cast<bool>(admob->simpleBanner), c.admobBackdrop);
        EXPECT_EQ(static_cast<bool>(max->simpleBannerBG), c.maxBackdrop);
        // The first comparison shows that the panel is the overlay's own one and not merely some
        // panel; the next shows that it stays empty when banners are off.
        EXPECT_EQ(admob->timerPanel.Get() == overlay->timerPanel.Get(), c.panels);
        EXPECT_EQ(static_cast<bool>(admob->timerPanel), c.panels);
        EXPECT_EQ(static_cast<bool>(admob->claimRewardBtn), c.panels);
        EXPECT_EQ(static_cast<bool>(admob->timerTxt), c.panels);
        eng.Destroy(config->Owner());
        eng.FlushForTest();
    }
}

TEST_F(AdsConfigManagerTest, TheSplashLastsItsWaitAndLongerOnlyForAnAppOpenAdItMayShow) {
    struct Case {
        bool canShowAppOpen;
        float length;
        bool appOpenTried;
    };
    // The configured wait is 5 s, and a permitted app-open ad adds 4.5 s. Nothing here resets the
    // networks' request counts between rows, so the row that expects no request comes first.
    for (const Case c : {Case{false, 5.0f, false}, Case{true, 9.5f, true}}) {
        SCOPED_TRACE(c.canShowAppOpen);
        Set(AD_Placeholders::canShowAppOpen, c.canShowAppOpen);
        menuLoads = 0;
        engine::LogSink::Clear();
        Make(Splash());
        Run(c.length - 0.1f);
        EXPECT_EQ(menuLoads, 0);
        // The longer time is written back into waitTime itself, so code that reads the field sees
        // 9.5 and not the 5 from the settings.
        EXPECT_FLOAT_EQ(config->waitTime, c.length);
        Run(0.2f);
        EXPECT_EQ(menuLoads, 1);
        // The extra seconds past the menu would reveal an app-open ad that was merely late, or one
        // that was asked for twice.
        Run(4);
        EXPECT_EQ(LogLines("AppOpenOnstart"), c.appOpenTried ? 1u : 0u);
        EXPECT_EQ(admobNet.ShowRequestCount(AdFormat::AppOpen) + maxNet.ShowRequestCount(AdFormat::AppOpen),
                  c.appOpenTried ? 1 : 0);
        eng.Destroy(config->Owner());
        eng.FlushForTest();
        // The ad from the start may still be on screen after its owner is destroyed, so it is
        // closed on the network directly.
        admobNet.PressClose();
        Run(0.5f);
    }
}

TEST_F(AdsConfigManagerTest, AReturnToTheForegroundShowsTheCoverAndAnAppOpenAdUnlessAVideoIsOpen) {
    struct Case {
        const char* open;  // what the player is watching when the game comes back
        bool appOpen;
    };
    for (const Case c : {Case{"nothing", true}, Case{"rewarded", false},
                         Case{"interstitial", false}}) {
        SCOPED_TRACE(c.open);
        game::AdSettings s = Splash();
        // The start-up ad and the menu are switched off, which leaves the return to the foreground
        // as the one thing that can bring up an app-open ad.
        s.showAppOpenOnStart = false;
        s.isLoadNextScene = false;
        Make(s);
        Run(8);
        // Without a loaded ad the rows that expect none would pass for the wrong reason.
        ASSERT_EQ(admob->admobOpenAppViewState, game::AdsViewState::IsLoaded);
        const std::string open = c.open;
        if (open == "rewarded") {
            ASSERT_TRUE(game::KVT_AdsManager::IsRewardedVideoAvailable());
            game::KVT_AdsManager::ShowRewardedVideo([] {});
        } else if (open == "interstitial") {
            max->ShowInterstitialAd();
        }
        Run(0.5f);
        ReturnToForeground();
        // No frame has run since the return, so the cover must appear at once; the ad itself gets
        // half a second.
        EXPECT_EQ(Shown(config->appOpenForegroundLoadingScreen), c.appOpen);
        Run(0.5f);
        EXPECT_EQ(OnScreen(admobNet) == "app_open", c.appOpen) << OnScreen(admobNet);
        if (c.appOpen) {
            // The cover is still there 3.4 s after the return and gone at 3.6 s.
            Run(2.9f);
            EXPECT_TRUE(Shown(config->appOpenForegroundLoadingScreen));
            Run(0.2f);
            EXPECT_FALSE(Shown(config->appOpenForegroundLoadingScreen));
        }
        // The open ad can belong to either network, so both are told to skip before the next row
        // starts.
        for (engine::StandInAdNetwork* n : {&admobNet, &maxNet}) n->Skip();
        Run(0.5f);
        eng.Destroy(config->Owner());
        eng.FlushForTest();
    }
}

TEST_F(AdsConfigManagerTest, NoReturnAppOpenWithoutTheResumeSettingOrTheRemoteSwitch) {
    // In each row exactly one of the two switches is on, which shows that neither is enough alone.
    // The case with both on is the "nothing" row of the test before.
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local);
        game::AdSettings s = Splash();
        s.showAppOpenOnStart = false;
        s.isLoadNextScene = false;
        s.showAppOpenOnResume = local;
        Set(AD_Placeholders::canShowAppOpenOnResume, !local);
        Make(s);
        Run(8);
        ReturnToForeground();
        Run(0.5f);
        EXPECT_EQ(OnScreen(admobNet), "none");
        EXPECT_FALSE(Shown(config->appOpenForegroundLoadingScreen));
        eng.Destroy(config->Owner());
        eng.FlushForTest();
    }
}

TEST_F(AdsConfigManagerTest, OfflineDuringTheSplashTheWatchWaitsThenStartsWhatHadNotStarted) {
    services.SetOnline(false);
    Make(Splash());
    // Twelve seconds outlast even the longest splash of 9.5 s, so the menu is due whether or not
    // an ad could load.
    Run(12);
    // The managers tried and could not; the menu came all the same, under the panel.
    EXPECT_FALSE(admob->isAdmobInitialized);
    EXPECT_FALSE(max->isMaxSdkInitialized);
    EXPECT_TRUE(Shown(config->noInternetPanel));
    EXPECT_EQ(menuLoads, 1);
    services.SetOnline(true);
    // Recovery goes in steps: by 0.7 s after the connection is back the panel is gone, by 2.2 s
    // the MAX manager has started, and by 3.7 s the AdMob one. The checks between them pin that
    // order.
    Run(0.7f);
    EXPECT_FALSE(Shown(config->noInternetPanel));
    EXPECT_FALSE(max->isMaxSdkInitialized);
    Run(1.5f);
    EXPECT_TRUE(max->isMaxSdkInitialized);
    EXPECT_FALSE(admob->isAdmobInitialized);
    Run(1.5f);
    EXPECT_TRUE(admob->isAdmobInitialized);
    // A single line shows that the failed attempt and the later start did not both report success.
    EXPECT_EQ(LogLines("Admob_Initialized"), 1u);
}

TEST_F(AdsConfigManagerTest, TheNoInternetPanelNeedsBothSwitches) {
    for (const bool remote : {false, true}) {
        for (const bool local : {false, true}) {
            Set(AD_Placeholders::useNoInternetPanel, remote);
            game::AdSettings s = Splash();
            s.useNoInternetPanel = local;
            Make(s);
            // The result follows the two switches while the connection stays as it is, so it tells
            // whether the check is in use and not whether the game is online.
            EXPECT_EQ(config->CheckInternet(), remote && local);
            EXPECT_EQ(game::KVT_AdsManager::CheckInternet(), remote && local);
            eng.Destroy(config->Owner());
            eng.FlushForTest();
        }
    }
    // Offline with the panel off: the splash shows none.
    services.SetOnline(false);
    Set(AD_Placeholders::useNoInternetPanel, false);
    Make(Splash());
    Run(3);
    EXPECT_FALSE(Shown(config->noInternetPanel));
}

TEST_F(AdsConfigManagerTest, ASecondComponentRemovesItselfAndTheFirstStays) {
    AdsConfigManager* first = Make(ads_test::AllFormats());
    // The builder is called directly here because Make() would move the fixture's pointers to the
    // second object. The removal shows after the flush: the object itself stays and only its
    // component is gone.
    engine::SceneObject* secondObject =
        game::BuildAdsConfigObject(eng, ads_test::AllFormats(), overlay, true);
    eng.FlushForTest();
    EXPECT_EQ(AdsConfigManager::Instance().Get(), first);
    EXPECT_EQ(secondObject->GetComponent<AdsConfigManager>(), nullptr);
    EXPECT_EQ(game::AdmobAdsManager::Instance(), first->admobAdsManager.Get());
}

}  // namespace
