#pragma once
// The ad test panel: one operation per button, each calling the ad facade as the game would, so
// that every format of both networks can be tried by hand. Not on the player's road.
//
// Log lines of the reward and skip actions: "RewardedVideoRewardGiven",
// "RewardedInterRewardGiven", "RewardedInterRewardSkip".

#include "engine/core/component.hpp"

namespace game {

class SplashDemo : public engine::Component {
  public:
    void ShowBanner();
    void HideBanner();
    void ShowAdaptiveBanner();
    void HideAdaptive();
    void ShowAppOpen();
    void ShowInterstitial();
    void ShowRewaredVideo();
    void ShowRewardedInterstitial();
};

}  // namespace game
