/*
 * Drives a manual test panel: the button handlers forward to the static ad facade, while Update
 * rebuilds a status text from the two network managers' public state. The two sides share no data
 * here, so a press shows up in the text only once a manager's own state changes.
 */
#include "game/ads/splash_demo.hpp"

#include "engine/core/enum_names.hpp"
#include "engine/core/log.hpp"
#include "game/ads/admob_ads_manager.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/ads/max_mediation_manager.hpp"

namespace game {

namespace {

constexpr auto kStateTexts =
    engine::MakeEnumNames<AdsViewState>({{AdsViewState::Idle, "idle"},
                                         {AdsViewState::IsLoading, "loading"},
                                         {AdsViewState::IsLoaded, "ready"},
                                         {AdsViewState::IsShowing, "showing"}},
                                        "idle");
// The check names IsShowing as the value to cover, so a state added behind it needs both a row
// above and a new argument here.
static_assert(kStateTexts.Covers(AdsViewState::IsShowing), "every value needs its name");

const char* StateText(AdsViewState s) {
    // Passing on the bare pointer works because the names are string literals, which end in a null
    // character.
    return kStateTexts.Name(s).data();
}

}  // namespace

void SplashDemo::Update() {
    engine::Text* text = statusText.Get();
    if (!text) return;
    std::string status;
    // Looked up anew each frame, so a manager that appears or goes away later is reflected without
    // any registration.
    if (const AdmobAdsManager* a = AdmobAdsManager::instance().Get()) {
        // The explicit std::string makes the chain a string concatenation; the literal and the
        // conditional are both plain pointers, which cannot be added.
        status += std::string("Direct network: ") + (a->isAdmobInitialized ? "started" : "starting") +
                  "\nbanner " + StateText(a->admobBannerViewState) + " · app-open " +
                  StateText(a->admobOpenAppViewState) + " · rewarded inter. " +
                  StateText(a->rewardedInterstitialViewState);
    } else {
        status += "Direct network: no manager";
    }
    if (const MaxMediationManager* m = MaxMediationManager::instance().Get()) {
        // Can start with a line break because both branches above have already written the first
        // line.
        status += std::string("\nMediation: ") + (m->isMaxSdkInitialized ? "started" : "starting") +
                  "\nbanner " + StateText(m->BannerViewState) + " · interstitial " +
                  StateText(m->InterstitialViewState) + " · rewarded " + StateText(m->RewardedViewState);
    } else {
        status += "\nMediation: no manager";
    }
    if (!KVT_AdsManager::IsInternetAvailable()) status += "\nNo connection";
    text->text = status;
}

void SplashDemo::ShowBanner() { KVT_AdsManager::ShowBanner(); }
void SplashDemo::HideBanner() { KVT_AdsManager::HideBanner(); }
void SplashDemo::ShowAdaptiveBanner() { KVT_AdsManager::ShowAdaptiveBanner(); }
void SplashDemo::HideAdaptive() { KVT_AdsManager::HideAdaptiveBanner(); }
void SplashDemo::ShowAppOpen() { KVT_AdsManager::ShowAppOpen(); }

void SplashDemo::ShowInterstitial() {
    KVT_AdsManager::ShowInterstitial(AD_Placeholders::useFailedInterstitial, false);
}

void SplashDemo::ShowRewaredVideo() {
    // The reward is only a log line, so trying the format grants nothing in the game.
    KVT_AdsManager::ShowRewardedVideo([] { engine::Log("RewardedVideoRewardGiven"); });
}

void SplashDemo::ShowRewardedInterstitial() {
    // Reward and skip log different lines, so the log tells which way the ad ended; the last
    // argument stays null.
    KVT_AdsManager::ShowRewardedInterstitial([] { engine::Log("RewardedInterRewardGiven"); },
                                             [] { engine::Log("RewardedInterRewardSkip"); },
                                             nullptr);
}

}  // namespace game
