#pragma once
// The mediation network's manager. It serves the game's interstitials (with a cap time after
// each one) and rewarded videos (handing the reward action back to the caller), and, as the
// remote switches say, the banner and the app-open ad; it can also load a medium rectangle,
// which it calls the adaptive ad. Every paid impression goes to analytics ("ad_impression")
// and to the attribution service. The rest of the game reaches it only through the ad facade;
// the ad settings hand it its identifiers, positions and switches before it starts.
//
// Time: "after N s" below is a delayed call in game time (frozen at time scale 0); the start-up
// waits, the cap time and the reward hand-over run in real time.
//
// Sections of the .cpp: registration and start-up; banner; interstitial; rewarded video; MREC;
// app-open ad; notifications.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/services/ad_network_service.hpp"
#include "game/ads/ads_type.hpp"
#include "game/ads/ads_view_state.hpp"
#include "game/ads/max_mediation_manager_api.hpp"

namespace game {

class MaxMediationManager : public engine::Component, public MaxMediationManagerApi {
  public:
    /// The registered manager (one per engine).
    static engine::Ref<MaxMediationManager>& instance();
    /// The reward action of the rewarded video being offered; a later request replaces it.
    static std::function<void()>& onRewardedVideoAdsCompleteAction();

    /// The registered manager; if none is, the first one in the loaded scenes, which is then
    /// registered and kept across scene loads. nullptr when there is none.
    static MaxMediationManager* Instance();

    // --- set by the ad settings ---------------------------------------------------------------
    AdsType adType = AdsType::TestAds;
    std::string maxSdkKey;
    /// Live unit identifiers; the MREC identifier is also the one requested.
    std::string maxBannerId, maxInterstitialId, rewardedVideoId, appOpenId, mrecAdUnitId;
    /// The network's test unit identifiers (the MREC uses the banner's).
    std::string testBannerId, testInterstitialId, testRewardedId, testAppOpenId;
    bool useBannerAd = false, useAdaptiveAd = false, useAppOpenAd = false,
         useInterstitialAd = false, useRewardedVideoAd = false;
    engine::AdPosition bannerPos = engine::AdPosition::TopCenter;
    engine::AdPosition mRecPos = engine::AdPosition::BottomLeft;
    /// A backdrop shown while the banner is.
    engine::Ref<engine::SceneObject> simpleBannerBG;

    // --- the manager's own state --------------------------------------------------------------
    std::string BannerId, InterstitialId, RewardedId, AppOpenId;
    bool useAppOpenOnResume = false;
    AdViewState BannerViewState = AdViewState::Idle;
    AdViewState InterstitialViewState = AdViewState::Idle;
    AdViewState RewardedViewState = AdViewState::Idle;
    AdViewState MRecViewState = AdViewState::Idle;
    AdViewState AppOpenViewState = AdViewState::Idle;
    bool isMaxSdkInitialized = false;
    bool appOpenFlagMax = false;
    /// False during the cap time after an interstitial.
    bool isInterstitialShow = true;
    /// Seconds of the cap time, taken from interstitialCapTime when the network starts.
    std::int32_t CappingTime = 0;
    bool forceHideAdp = false;
    std::int32_t rewardedVideoFailedCount = 0, appOpenFailedCount = 0;

    void Awake() override;
    void OnDestroy() override;

    /// With LiveAds the live identifiers; with TestAds the test ones, and the debugger opens.
    void SetAdIds();
    /// Needs a connection, hideAllAds off and the SDK key; starts the network once per process.
    void InitializeAds();
    void RequestMaxAdsAfterInternet() { InitializeAds(); }

    // Banner.
    void RequestAndShowBanner() override;
    void LoadBannerAd();
    void ShowBanner();
    void HideBanner() override;
    // Interstitial.
    void RequestInterstitial();
    void LoadInterstitial();
    /// May schedule a load as a side effect.
    bool IsInterstitialLoaded() override;
    void ShowInterstitialAd() override;
    // Rewarded video.
    void RequestRewardedVideo();
    void LoadRewardedAd();
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(std::function<void()> rewardedFuction) override;
    void ShowRewarded();
    // MREC.
    void RequestMRecAds();
    void LoadMRecAd();
    void ShowMRec();
    void HideMRec();
    // App-open ad.
    void LoadMaxAppOpen();
    void LoadAppOpenAD();
    void ShowAppOpenAdIfReady() override;
    bool IsMaxAppopenReady() override;

  private:
    engine::Routine StartUp();
    engine::Routine RequestRoutine();
    engine::Routine StartCappingTime();
    engine::Routine DelayRewardOnComplete();
    engine::Routine DelayUnloadCompleteAction();
    void OnBanner(const engine::AdNotification& n);
    void OnInterstitial(const engine::AdNotification& n);
    void OnRewarded(const engine::AdNotification& n);
    void OnMRec(const engine::AdNotification& n);
    void OnAppOpen(const engine::AdNotification& n);
    void Listen(engine::AdFormat format,
                void (MaxMediationManager::*handler)(const engine::AdNotification&));
    void SetBackdrop(bool shown);
    void PaidEvent(const engine::AdNotification& n);
    bool m_initializing = false;
};

}  // namespace game
