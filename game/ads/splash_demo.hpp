#pragma once
// The ad test panel: one operation per button, each calling the ad facade as the game would, so
// that every format of both networks can be tried by hand. Not on the player's road.
//
// Log lines of the reward and skip actions: "RewardedVideoRewardGiven",
// "RewardedInterRewardGiven", "RewardedInterRewardSkip".

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace game {

class SplashDemo : public engine::Component {
  public:
    /// Where the panel shows how far each network has come; none leaves it out.
    engine::Ref<engine::Text> statusText;
    /// Writes the networks' states into statusText.
    void Update() override;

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
