#pragma once
// The designers' ad settings: test or live mode, the mediation network's SDK key, which formats
// the game uses, where its banners sit, and the unit identifiers of both networks (live and
// test). Read once at start from content/ad_settings.json and handed to the two managers before
// their start-up routines begin.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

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
};

/// Reads the settings; returns one line naming the entry and what is wrong, empty on success.
/// Every entry is optional (absent: off or empty); an unknown entry is an error.
std::string ParseAdSettings(const nlohmann::json& json, AdSettings& out);
/// The same from a file; the error names the file.
std::string LoadAdSettings(const std::filesystem::path& file, AdSettings& out);

/// Hands the settings to the managers as the ad settings component does when it is created:
/// the mode to both, and each format's identifiers, switch and position only when the format
/// is used. Either manager may be null.
void ApplyAdSettings(const AdSettings& settings, AdmobAdsManager* admob, MaxMediationManager* max);

}  // namespace game
