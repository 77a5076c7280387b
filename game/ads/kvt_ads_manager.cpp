/*
 * Decides whether an ad request may go ahead and which network's manager receives it. Requests are
 * filtered by the connection, the remote switches and the presence of a manager, and a refused one
 * does nothing or answers false. Banners and app-open ads go to either network by a switch;
 * interstitials and rewarded videos go to the mediation manager, rewarded interstitials to the
 * direct one. Nothing is queued here, so a refused request has to be made again.
 */
#include "game/ads/kvt_ads_manager.hpp"

#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"
#include "engine/device/reachability.hpp"
#include "game/ads/ad_managers.hpp"
#include "game/ads/remote_config_manager.hpp"
#include "game/profile/game_manager.hpp"

namespace game {
namespace {

// Looked up afresh on each call and null while no manager is registered, so callers test it before
// passing it on to Switch, which takes a reference.
RemoteConfigManager* RemoteConfig() {
    return RemoteConfigManager::Instance().Get();
}

bool Switch(const RemoteConfigManager& rc, AD_Placeholders id) {
    return rc.GetRemoteConfigBoolValue(id);
}

}  // namespace

bool KVT_AdsManager::IsInternetAvailable() {
    const engine::NetworkReachability r = engine::InternetReachability();
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void KVT_AdsManager::ShowBanner() {
    if (!IsInternetAvailable()) return;
    RemoteConfigManager* rc = RemoteConfig();
    if (!rc) return;
    if (Switch(*rc, AD_Placeholders::hideAllAds)) return;
    if (!Switch(*rc, AD_Placeholders::canShowBanner)) {
        engine::LogWarning("No Banner Ads To Show");
        return;
    }
    // The switch alone picks the network: if the chosen manager is absent, the other one is not
    // tried and the call ends with a log line.
    if (Switch(*rc, AD_Placeholders::useAdomobBanner)) {
        if (AdmobAdsManagerApi* admob = AdManagers::Admob())
            admob->RequestAndShowAdmobBanner();
        else
            engine::Log("NO Banner Ads Or Instance Found");
    } else {
        if (MaxMediationManagerApi* max = AdManagers::Max())
            max->RequestAndShowBanner();
        else
            engine::LogWarning("NO Banner Ads Or Instance Found");
    }
}

// No connection test here, so a banner that is already up can still be hidden after the connection
// drops.
void KVT_AdsManager::HideBanner() {
    RemoteConfigManager* rc = RemoteConfig();
    if (!rc) return;
    if (!Switch(*rc, AD_Placeholders::canShowBanner)) {
        engine::Log("No Banner Ads to Hide");
        return;
    }
    AdmobAdsManagerApi* admob = AdManagers::Admob();
    // The manager's presence is part of the condition, so with the direct network chosen but
    // absent, the mediation manager is asked to hide its banner.
    if (Switch(*rc, AD_Placeholders::useAdomobBanner) && admob) {
        admob->HideAdmobBanner();
    } else if (MaxMediationManagerApi* max = AdManagers::Max()) {
        max->HideBanner();
    } else {
        engine::Log("NO Banner Ads to Hide Or Instance Found");
    }
}

void KVT_AdsManager::ShowInterstitial(AD_Placeholders sequenceID, bool showAdaptive) {
    if (!IsInternetAvailable()) return;
    // Too early in the game: no interstitial, and no banner in its place either.
    if (CanShowInterstitialAfterLevels()) return;
    RemoteConfigManager* rc = RemoteConfig();
    if (!rc) return;
    if (Switch(*rc, sequenceID)) {
        if (IsInterstitialLoaded()) {
            ShowAdaptiveAfterInter() = showAdaptive;
            // Clears a stop left over from an earlier interstitial, so that it does not carry over
            // to this one.
            forceStopAdaptive() = false;
            // IsInterstitialLoaded is true only with a mediation manager.
            if (MaxMediationManagerApi* max = AdManagers::Max()) max->ShowInterstitialAd();
        } else {
            if (showAdaptive) {
                HideBanner();
                ShowAdaptiveBanner();
            }
            engine::Log("Ads Instance Not Found! Interstitial Not Available");
        }
    } else if (!Switch(*rc, AD_Placeholders::hideAllAds)) {
        // The placement's own switch is off, so a banner is requested instead. ShowBanner repeats
        // the connection and master switch tests and adds canShowBanner.
        ShowBanner();
    }
}

// True means the interstitial is held back. With adsShowAfterLevels at 3, levels 1 and 2 give true
// and level 3 gives false. Without a configuration the answer is false, and ShowInterstitial then
// stops at its own configuration test.
bool KVT_AdsManager::CanShowInterstitialAfterLevels() {
    RemoteConfigManager* rc = RemoteConfig();
    if (!rc) return false;
    return GameManager::NormalLevelNumber() <
           rc->GetRemoteConfigIntegerValue(AD_Placeholders::adsShowAfterLevels);
}

bool KVT_AdsManager::IsInterstitialLoaded() {
    MaxMediationManagerApi* max = AdManagers::Max();
    return max ? max->IsInterstitialLoaded() : false;
}

bool KVT_AdsManager::IsRewardedVideoAvailable() {
    if (!IsInternetAvailable()) return false;
    RemoteConfigManager* rc = RemoteConfig();
    if (!rc) return false;
    if (Switch(*rc, AD_Placeholders::hideAllAds)) return false;
    if (!Switch(*rc, AD_Placeholders::canShowRewarded)) return false;
    MaxMediationManagerApi* max = AdManagers::Max();
    return max && max->IsRewardedVideoAvailable();
}

// When a test fails or no manager exists, the callback is destroyed without being called, so a
// caller must not rely on it to resume the game.
void KVT_AdsManager::ShowRewardedVideo(std::function<void()> rewardedFuction) {
    if (!IsInternetAvailable()) return;
    RemoteConfigManager* rc = RemoteConfig();
    if (!rc || !Switch(*rc, AD_Placeholders::canShowRewarded)) return;
    if (MaxMediationManagerApi* max = AdManagers::Max())
        max->ShowRewardedVideo(std::move(rewardedFuction));
    else
        engine::Log("Ads Instance Not Found!");
}

bool KVT_AdsManager::IsRewardedInterstitialAvailable() {
    if (!IsInternetAvailable()) return false;
    RemoteConfigManager* rc = RemoteConfig();
    if (!rc) return false;
    if (Switch(*rc, AD_Placeholders::hideAllAds)) return false;
    AdmobAdsManagerApi* admob = AdManagers::Admob();
    return admob && admob->RewardedInterstitialViewState() == AdsViewState::IsLoaded;
}

// This starts the direct manager's countdown and hands it the three callbacks. It tests neither
// the connection nor whether an ad is loaded; IsRewardedInterstitialAvailable answers both.
void KVT_AdsManager::ShowRewardedInterstitial(std::function<void()> rewardedFuction,
                                              std::function<void()> SkipFunction,
                                              std::function<void()> claimBtnFunction) {
    if (!RemoteConfig()) return;
    AdmobAdsManagerApi* admob = AdManagers::Admob();
    if (!admob) {
        engine::LogWarning("Ads Instance Not Found!");
        return;
    }
    admob->startCountDown(std::move(rewardedFuction), std::move(SkipFunction),
                          std::move(claimBtnFunction));
}

void KVT_AdsManager::ShowAppOpen() {
    if (!IsInternetAvailable()) return;
    RemoteConfigManager* rc = RemoteConfig();
    if (!rc) return;
    if (Switch(*rc, AD_Placeholders::useAdmobAppOpen)) {
        if (AdmobAdsManagerApi* admob = AdManagers::Admob()) admob->ShowOpenAppAdIfAvailable();
    } else {
        if (MaxMediationManagerApi* max = AdManagers::Max()) max->ShowAppOpenAdIfReady();
    }
}

bool KVT_AdsManager::IsAppOpenReady() {
    if (!IsInternetAvailable()) return false;
    RemoteConfigManager* rc = RemoteConfig();
    if (!rc || !Switch(*rc, AD_Placeholders::canShowAppOpen)) return false;
    AdmobAdsManagerApi* admob = AdManagers::Admob();
    // A direct ad counts as ready in the IsLoaded state alone; one that is loading or already
    // showing gives false.
    if (admob && Switch(*rc, AD_Placeholders::useAdmobAppOpen))
        return admob->AdmobOpenAppViewState() == AdsViewState::IsLoaded;
    if (MaxMediationManagerApi* max = AdManagers::Max()) return max->IsMaxAppopenReady();
    return false;
}

// Tells whether the no-internet panel is in use, not whether there is a connection;
// IsInternetAvailable answers that. Without the settings component the answer is false.
bool KVT_AdsManager::CheckInternet() {
    AdsConfigManagerApi* config = AdManagers::Config();
    return config ? config->CheckInternet() : false;
}

void KVT_AdsManager::CheckNetworkConnection() {
    if (AdsConfigManagerApi* config = AdManagers::Config()) config->CheckNetworkConnection();
}

void KVT_AdsManager::ShowAdaptiveBanner() {
    if (!IsInternetAvailable()) return;
    RemoteConfigManager* rc = RemoteConfig();
    if (!rc) return;
    // Whether this should drive the managers' medium rectangle is still open; it reads the
    // master switch as the real one will.
    (void)Switch(*rc, AD_Placeholders::hideAllAds);
}

void KVT_AdsManager::HideAdaptiveBanner() {
    if (!RemoteConfig()) return;
}

namespace {
// Per engine: set just before one engine's interstitial, read when that one closes.
struct FacadeFlags {
    bool showAdaptiveAfterInter = false;
    bool forceStopAdaptive = false;
};
}  // namespace

// Returns a reference into the current engine's flags, so callers can both read and set it. Both
// flags are false until something sets them.
bool& KVT_AdsManager::ShowAdaptiveAfterInter() {
    return engine::EngineLocal<FacadeFlags>().showAdaptiveAfterInter;
}
bool& KVT_AdsManager::forceStopAdaptive() {
    return engine::EngineLocal<FacadeFlags>().forceStopAdaptive;
}

}  // namespace game
