#pragma once
// The ad facade: the one door through which gameplay, menus and live features ask for ads. Each
// operation applies the placement policy (connection, the remote switches, the level threshold)
// and hands the request to the manager of the network that serves the format: banners and
// app-open ads to the direct network or the mediation network as the switches say,
// interstitials and rewarded videos to the mediation network, rewarded interstitials to the
// direct network. Every operation returns at once and never reports failure to its caller; an
// ad that is not shown simply never runs its reward action. Main thread.

#include <functional>

#include "game/ads/ad_placeholders.hpp"

namespace game {

class KVT_AdsManager {
  public:
    /// Set from ShowInterstitial's `showAdaptive` just before a mediation interstitial is shown;
    /// read by the mediation manager when it closes.
    static bool& ShowAdaptiveAfterInter();
    /// Cleared before each interstitial is shown; read when it closes.
    static bool& forceStopAdaptive();

    /// True when the device reports a carrier data network or a local area network.
    static bool IsInternetAvailable();

    /// Needs a connection; honours hideAllAds, canShowBanner and useAdomobBanner.
    static void ShowBanner();
    /// Works offline too.
    static void HideBanner();
    /// `sequenceID` is the placement switch of the caller. Nothing while the player's level is
    /// below adsShowAfterLevels; a placement switched off shows the banner instead.
    static void ShowInterstitial(AD_Placeholders sequenceID, bool showAdaptive);
    /// True while it is still too early for interstitials (NormalLevelNumber below
    /// adsShowAfterLevels); false without remote configuration.
    static bool CanShowInterstitialAfterLevels();
    static bool IsInterstitialLoaded();

    static bool IsRewardedVideoAvailable();
    /// The action runs at most once, later, only if the viewer earns the reward.
    static void ShowRewardedVideo(std::function<void()> rewardedFuction);
    static bool IsRewardedInterstitialAvailable();
    /// Starts the direct network's countdown before its rewarded interstitial.
    static void ShowRewardedInterstitial(std::function<void()> rewardedFuction,
                                         std::function<void()> SkipFunction,
                                         std::function<void()> claimBtnFunction);

    /// Does not test canShowAppOpen: its callers do.
    static void ShowAppOpen();
    static bool IsAppOpenReady();

    /// Whether the ad settings use the no-internet panel; false without them.
    static bool CheckInternet();
    /// Starts the ad settings' connection watch.
    static void CheckNetworkConnection();

    /// These show and hide nothing yet: the first tests the connection and reads hideAllAds,
    /// the second tests for the remote configuration.
    static void ShowAdaptiveBanner();
    static void HideAdaptiveBanner();
};

}  // namespace game
