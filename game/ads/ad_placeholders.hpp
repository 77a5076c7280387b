#pragma once
// The sixteen remote configuration switches and numbers. Each one's name is at once the key the
// service is asked for and the key its last fetched value is stored under on the device.

#include <array>
#include <optional>
#include <string_view>

#include "game/ads/remote_config_variable_type.hpp"

namespace game {

enum class AD_Placeholders {
    canShowBanner = 0,
    useAdomobBanner = 1,
    canShowAppOpen = 2,
    useAdmobAppOpen = 3,
    canShowInterstitial = 4,
    useFailedInterstitial = 5,
    useGameplayInterstitial = 6,
    usePauseInterstitial = 7,
    canShowRewarded = 8,
    hideAllAds = 9,
    interstitialCapTime = 10,
    canShowAppOpenOnResume = 11,
    useNoInternetPanel = 12,
    adsShowAfterLevels = 13,
    miniGameInterstitial = 14,
    appVersion = 15,
};

inline constexpr int kAdPlaceholderCount = 16;

/// The identifier's name, e.g. "hideAllAds".
std::string_view AD_PlaceholdersName(AD_Placeholders id);
/// The identifier with that exact name.
std::optional<AD_Placeholders> AD_PlaceholdersFromName(std::string_view name);
/// The kind its readers look it up as, so the table entry for it must have this type.
RemoteConfigVariableType AD_PlaceholdersType(AD_Placeholders id);
/// All sixteen, in value order.
const std::array<AD_Placeholders, kAdPlaceholderCount>& AllAdPlaceholders();

}  // namespace game
