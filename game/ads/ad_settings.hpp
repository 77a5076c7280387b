#pragma once
// The designers' ad settings: test or live mode, the mediation network's SDK key, which formats
// the game uses, where its banners sit, the unit identifiers of both networks (live and test),
// and how the splash runs (app-open ads on start and on resume, the no-internet panel, the scene
// that follows and how long the splash lasts). Read once at start from content/ad_settings.json;
// the ad settings component carries them and hands them to the two managers before their
// start-up routines begin.

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/ads/ads_type.hpp"

namespace game {

class AdmobAdsManager;
class MaxMediationManager;

/// The game's own banner position setting.
enum class BannerPositions {
    TopCenter = 0,
    TopLeft = 1,
    TopRight = 2,
    Center = 3,
    BottomCenter = 4,
    BottomLeft = 5,
    BottomRight = 6,
};

struct AdSettings {
    AdsType adType = AdsType::TestAds;
    std::string MaxSDKId;
    bool useAppOpenAd = false;
    std::string maxAppOpenId, admobAppOpenId;
    bool useBannerAd = false;
    BannerPositions bannerPosition = BannerPositions::TopCenter;
    std::string maxBannerId, admobBannerId;
    bool useAdaptiveAd = false;
    BannerPositions adaptivePosition = BannerPositions::BottomCenter;
    std::string maxAdaptiveId, admobAdaptiveId;
    bool useInterstitialAd = false;
    std::string maxInterstitialId;
    bool useRewardedInterstitialAd = false;
    std::string admobRewardedInterstitialId;
    bool useRewardedVideoAd = false;
    std::string maxRewardedVideoId;
    /// The networks' test unit identifiers, used in test mode.
    std::string admobTestBannerId, admobTestAppOpenId, admobTestRewardedInterstitialId;
    std::string maxTestBannerId, maxTestInterstitialId, maxTestRewardedId, maxTestAppOpenId;
    /// The direct network's application identifiers of the project's set-up; not read by the
    /// code.
    std::string AdmobAppId, AdmobTestAppId;
    /// Try an app-open ad during the splash, and whenever the game comes back to the foreground.
    bool showAppOpenOnStart = false;
    bool showAppOpenOnResume = false;
    /// Native ads are not used; kept with the rest of the set-up.
    bool useNativeAd = false;
    std::string AdmobNativeAdId;
    /// The local half of the no-internet policy (the remote switch is the other).
    bool useNoInternetPanel = false;
    /// Load `SceneName` when the splash ends, `waitTime` seconds after it began.
    bool isLoadNextScene = false;
    std::string SceneName;
    float waitTime = 5;
};

/// Reads the settings; returns one line naming the entry and what is wrong, empty on success.
/// Every entry is optional (absent: off, empty, or a waitTime of 5); an unknown entry is an
/// error. waitTime is 0 to 600 seconds.
std::string ParseAdSettings(const nlohmann::json& json, AdSettings& out);
/// The same from a file; the error names the file.
std::string LoadAdSettings(const std::filesystem::path& file, AdSettings& out);

/// Hands the settings to the managers as the ad settings component does when it is created:
/// the mode to both, and each format's identifiers, switch and position only when the format
/// is used. Either manager may be null.
void ApplyAdSettings(const AdSettings& settings, AdmobAdsManager* admob, MaxMediationManager* max);

}  // namespace game
