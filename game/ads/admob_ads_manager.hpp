#pragma once
// The direct ad network's manager. It serves the simple banner, the medium rectangle it calls
// the adaptive banner, the rewarded interstitial (after a countdown panel of the game's own)
// and the app-open ad; it keeps one state per format, loads the app-open ad and the rewarded
// interstitial after start-up and banners on demand, and reports every paid impression to the
// attribution service. The rest of the game reaches it only through the ad facade; the ad
// settings hand it its identifiers, switches and panels before its start-up routine begins.
//
// Time: "after N s" below is a delayed call in game time (frozen at time scale 0); the reward,
// skip and unload paths wait in real time.
//
// Sections of the .cpp: registration and start-up; simple banner; adaptive banner; app-open ad;
// rewarded interstitial; countdown; notifications.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/services/ad_network_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/admob_ads_manager_api.hpp"
#include "game/ads/ads_type.hpp"
#include "game/ads/ads_view_state.hpp"

namespace game {

class AdmobAdsManager : public engine::Component, public AdmobAdsManagerApi {
  public:
    /// The registered manager (one per engine).
    static engine::Ref<AdmobAdsManager>& instance();
    /// Reward and skip actions of the rewarded interstitial being shown (one pair per engine).
    static std::function<void()>& onRewardedInterstitialCompleteAction();
    static std::function<void()>& onRewardedInterstitialSkipAction();

    /// The registered manager; if none is, the first one in the loaded scenes, which is then
    /// registered and kept across scene loads. nullptr when there is none.
    static AdmobAdsManager* Instance();

    // --- set by the ad settings ---------------------------------------------------------------
    AdsType adsType = AdsType::TestAds;
    /// Live unit identifiers of the four formats.
    std::string admobBannerId, admobAdaptiveId, admobAppOpenId, admobRewardedInterstitialId;
    /// The network's test unit identifiers (banner and adaptive banner share one).
    std::string testBannerId, testAppOpenId, testRewardedInterstitialId;
    bool useBannerAd = false, useAdaptiveAd = false, useAppOpenAd = false,
         useRewardedInterstitialAd = false;
    engine::AdPosition bannerPosition = engine::AdPosition::TopCenter;
    engine::AdPosition adaptiveBannerPosition = engine::AdPosition::BottomLeft;
    /// A backdrop shown while the simple banner is.
    engine::Ref<engine::SceneObject> simpleBanner;
    /// The countdown panel and the reward-granted panel, with their text and buttons.
    engine::Ref<engine::SceneObject> timerPanel, rewardedGrantedPanel;
    engine::Ref<engine::Text> timerTxt;
    engine::Ref<engine::Button> skipRewardedInterBtn, claimRewardBtn;

    // --- the manager's own state --------------------------------------------------------------
    /// The identifiers actually requested (SetAdIds).
    std::string bannerId, adaptiveId, openAppAdsId, rewardedInterstitialId;
    /// Reload the app-open ad after it closes; set after start-up from the remote switches.
    bool useAppOpenOnResume = false;
    AdsViewState admobBannerViewState = AdsViewState::Idle;
    AdsViewState admobAdaptiveViewState = AdsViewState::Idle;
    AdsViewState rewardedInterstitialViewState = AdsViewState::Idle;
    AdsViewState admobOpenAppViewState = AdsViewState::Idle;
    bool isAdmobInitialized = false;
    /// An app-open load has been started at least once.
    bool appOpenFlagAdmob = false;
    /// Hide the adaptive banner as soon as it finishes loading.
    bool forceHideAdaptive = false;
    bool isAdSkiped = false;
    /// Load failures since start; never reset.
    std::int32_t appOpenFailedCount = 0, rewardedInterFailedCount = 0;

    void Awake() override;
    void OnDestroy() override;

    /// With LiveAds the live identifiers, with TestAds the test ones.
    void SetAdIds();
    /// Needs a connection and hideAllAds off; starts the network.
    void InitializeAds();
    /// The same without the connection and hideAllAds tests.
    void RequestAdmobAdsAfterInternet();

    // Simple banner.
    void RequestAndShowAdmobBanner() override;
    void LoadBannerAd();
    void ShowAdmobBanner();
    void HideAdmobBanner() override;
    // Adaptive banner.
    void RequestAndShowAdaptiveBanner();
    void ShowAdaptiveBanner();
    void LoadAdaptiveBannerAd();
    void HideAdaptiveBanner();
    // App-open ad.
    void RequestAdmobOpenAppAd();
    void LoadAppOpenAd();
    void ShowOpenAppAdIfAvailable() override;
    bool IsAdmobAppopenReady() const { return admobOpenAppViewState == AdsViewState::IsLoaded; }
    // Rewarded interstitial.
    void RequestAdmobRewardedInterstitial();
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd(std::function<void()> RewardFuction,
                                    std::function<void()> skipFunction,
                                    std::function<void()> ClaimBtnFunction);
    /// Shows a loaded rewarded interstitial with no actions, or loads one.
    void ShowRewardedInterstitialAd();
    /// The countdown followed by the ad, as the facade asks for it.
    void ShowRewardInterstitialWithTimer(std::function<void()> rewardFunction,
                                         std::function<void()> SkipFunction,
                                         std::function<void()> rewardBtnFunction);
    bool IsRewardedInterstitialAdReady() const {
        return rewardedInterstitialViewState == AdsViewState::IsLoaded && m_hasRewardedInter;
    }
    void FailedToLoadRewardedIntersitial(const std::string& error);
    void UserEarnedRewardCallback();
    void startCountDown(std::function<void()> rewardFunction, std::function<void()> SkipFunction,
                        std::function<void()> rewardBtnFunction) override;
    /// The attribution report of one paid impression of `adUnitId`.
    void SendPaidEvent(const std::string& adUnitId, const engine::AdValue& adValue);

    AdsViewState RewardedInterstitialViewState() const override {
        return rewardedInterstitialViewState;
    }
    AdsViewState AdmobOpenAppViewState() const override { return admobOpenAppViewState; }

  private:
    engine::Routine StartUp();
    engine::Routine RequestRoutine();
    engine::Routine CountDown(std::function<void()> rewardFunction,
                              std::function<void()> SkipFunction,
                              std::function<void()> rewardBtnFunction);
    engine::Routine OnRewardedInterstitialCompleteEventDelayed(float seconds);
    engine::Routine OnRewardedInterstitialSkippedEventDelayed(float seconds);
    engine::Routine UnloadRewardedInterstitialAction(float seconds);
    void SkipHandler(const std::function<void()>& SkipFunction);
    void ClaimHandler(const std::function<void()>& rewardBtnFunction);
    void Subscribe();
    void OnBanner(const engine::AdNotification& n);
    void OnAdaptive(const engine::AdNotification& n);
    void OnAppOpen(const engine::AdNotification& n);
    void OnRewardedInterstitial(const engine::AdNotification& n);
    static void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown);

    /// A rewarded interstitial or app-open ad is held (the network's ad objects).
    bool m_hasRewardedInter = false;
    bool m_hasAppOpen = false;
};

}  // namespace game
