#pragma once
// What the ad facade asks of the mediation network's manager. The manager implements it, and
// AdManagers::Max() finds it.

#include <functional>

namespace game {

class MaxMediationManagerApi {
  public:
    virtual ~MaxMediationManagerApi() = default;
    virtual void RequestAndShowBanner() = 0;
    virtual void HideBanner() = 0;
    /// Whether an interstitial is ready (it may schedule a load as a side effect).
    virtual bool IsInterstitialLoaded() = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(std::function<void()> rewardedFuction) = 0;
    virtual void ShowAppOpenAdIfReady() = 0;
    virtual bool IsMaxAppopenReady() = 0;
};

}  // namespace game
