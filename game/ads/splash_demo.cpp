#include "game/ads/splash_demo.hpp"

#include "engine/core/log.hpp"
#include "game/ads/kvt_ads_manager.hpp"

namespace game {

void SplashDemo::ShowBanner() { KVT_AdsManager::ShowBanner(); }
void SplashDemo::HideBanner() { KVT_AdsManager::HideBanner(); }
void SplashDemo::ShowAdaptiveBanner() { KVT_AdsManager::ShowAdaptiveBanner(); }
void SplashDemo::HideAdaptive() { KVT_AdsManager::HideAdaptiveBanner(); }
void SplashDemo::ShowAppOpen() { KVT_AdsManager::ShowAppOpen(); }

void SplashDemo::ShowInterstitial() {
    KVT_AdsManager::ShowInterstitial(AD_Placeholders::useFailedInterstitial, false);
}

void SplashDemo::ShowRewaredVideo() {
    KVT_AdsManager::ShowRewardedVideo([] { engine::Log("RewardedVideoRewardGiven"); });
}

void SplashDemo::ShowRewardedInterstitial() {
    KVT_AdsManager::ShowRewardedInterstitial([] { engine::Log("RewardedInterRewardGiven"); },
                                             [] { engine::Log("RewardedInterRewardSkip"); },
                                             nullptr);
}

}  // namespace game
