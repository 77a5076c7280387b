#pragma once
// What the ad facade asks of the direct network's manager. The manager implements it, and
// AdManagers::Admob() finds it.

#include <functional>

#include "game/ads/ads_view_state.hpp"

namespace game {

class AdmobAdsManagerApi {
  public:
    virtual ~AdmobAdsManagerApi() = default;
    /// Loads the simple banner or shows it.
    virtual void RequestAndShowAdmobBanner() = 0;
    virtual void HideAdmobBanner() = 0;
    /// Shows the app-open ad or loads one.
    virtual void ShowOpenAppAdIfAvailable() = 0;
    /// Starts the countdown routine that precedes the rewarded interstitial.
    virtual void startCountDown(std::function<void()> rewardFunction,
                                std::function<void()> SkipFunction,
                                std::function<void()> rewardBtnFunction) = 0;
    virtual AdsViewState RewardedInterstitialViewState() const = 0;
    virtual AdsViewState AdmobOpenAppViewState() const = 0;
};

}  // namespace game
