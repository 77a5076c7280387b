/*
 * Translates between the identifiers, their key strings and their value types through one table
 * indexed by the enum's value. The table and the enum therefore have to change together.
 */
#include "game/ads/ad_placeholders.hpp"

namespace game {
namespace {

struct Row {
    std::string_view name;
    RemoteConfigVariableType type;
};

// Row order must equal the enum's values. The array size is fixed by the count, so a forgotten row
// would still compile and leave an empty name at the end.
constexpr std::array<Row, kAdPlaceholderCount> kRows = {{
    {"canShowBanner", RemoteConfigVariableType::BoolType},
    {"useAdomobBanner", RemoteConfigVariableType::BoolType},
    {"canShowAppOpen", RemoteConfigVariableType::BoolType},
    {"useAdmobAppOpen", RemoteConfigVariableType::BoolType},
    {"canShowInterstitial", RemoteConfigVariableType::BoolType},
    {"useFailedInterstitial", RemoteConfigVariableType::BoolType},
    {"useGameplayInterstitial", RemoteConfigVariableType::BoolType},
    {"usePauseInterstitial", RemoteConfigVariableType::BoolType},
    {"canShowRewarded", RemoteConfigVariableType::BoolType},
    {"hideAllAds", RemoteConfigVariableType::BoolType},
    {"interstitialCapTime", RemoteConfigVariableType::IntegerType},
    {"canShowAppOpenOnResume", RemoteConfigVariableType::BoolType},
    {"useNoInternetPanel", RemoteConfigVariableType::BoolType},
    {"adsShowAfterLevels", RemoteConfigVariableType::IntegerType},
    {"miniGameInterstitial", RemoteConfigVariableType::BoolType},
    {"appVersion", RemoteConfigVariableType::IntegerType},
}};

// An enum can hold a number cast from elsewhere, so both ends are tested before indexing: 15
// passes, 16 does not.
bool InRange(AD_Placeholders id) {
    const int v = static_cast<int>(id);
    return v >= 0 && v < kAdPlaceholderCount;
}

}  // namespace

std::string_view AD_PlaceholdersName(AD_Placeholders id) {
    return InRange(id) ? kRows[static_cast<std::size_t>(id)].name : std::string_view("unknown");
}

// Matches exactly, including case. "hideAllAds" is found at index 9, which is cast straight to the
// value 9.
std::optional<AD_Placeholders> AD_PlaceholdersFromName(std::string_view name) {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (kRows[i].name == name) return static_cast<AD_Placeholders>(i);
    }
    return std::nullopt;
}

// A value outside the table reads as BoolType instead of indexing past its end.
RemoteConfigVariableType AD_PlaceholdersType(AD_Placeholders id) {
    return InRange(id) ? kRows[static_cast<std::size_t>(id)].type
                       : RemoteConfigVariableType::BoolType;
}

const std::array<AD_Placeholders, kAdPlaceholderCount>& AllAdPlaceholders() {
    // Filled once, on the first call; the returned reference stays valid for the rest of the
    // program.
    static const std::array<AD_Placeholders, kAdPlaceholderCount> all = [] {
        std::array<AD_Placeholders, kAdPlaceholderCount> a{};
        for (int i = 0; i < kAdPlaceholderCount; ++i)
            a[static_cast<std::size_t>(i)] = static_cast<AD_Placeholders>(i);
        return a;
    }();
    return all;
}

}  // namespace game
