/*
 * Turns the ad settings JSON into an AdSettings value and copies that value into the two ad
 * managers. LoadAdSettings reads the file, ParseAdSettings checks the entries against tables that
 * pair a name with the field it fills, and ApplyAdSettings writes the result to whichever managers
 * it is given. Errors travel back as text, where an empty string means success.
 */
#include "game/ads/ad_settings.hpp"

#include <fstream>
#include <sstream>
#include <utility>

#include "engine/content/json_file.hpp"
#include "game/ads/admob_ads_manager.hpp"
#include "game/ads/max_mediation_manager.hpp"

namespace game {
namespace {

using engine::AdPosition;

// Spellings accepted in the JSON for a position. The match is exact, so "topcenter" is refused,
// and a new BannerPositions value needs a row here before a file can use it.
constexpr std::pair<const char*, BannerPositions> kPositionNames[] = {
    {"TopCenter", BannerPositions::TopCenter},       {"TopLeft", BannerPositions::TopLeft},
    {"TopRight", BannerPositions::TopRight},         {"Center", BannerPositions::Center},
    {"BottomCenter", BannerPositions::BottomCenter}, {"BottomLeft", BannerPositions::BottomLeft},
    {"BottomRight", BannerPositions::BottomRight},
};

/// The simple banners of both networks have no centre: a centre setting leaves them where they
/// start (top). The medium rectangles can be centred.
AdPosition BannerPosition(BannerPositions p, AdPosition unchanged) {
    switch (p) {
        case BannerPositions::TopCenter: return AdPosition::TopCenter;
        case BannerPositions::TopLeft: return AdPosition::TopLeft;
        case BannerPositions::TopRight: return AdPosition::TopRight;
        case BannerPositions::Center: return unchanged;
        case BannerPositions::BottomCenter: return AdPosition::BottomCenter;
        case BannerPositions::BottomLeft: return AdPosition::BottomLeft;
        case BannerPositions::BottomRight: return AdPosition::BottomRight;
    }
    // Reached only by a value outside the enumeration, such as one cast from a number.
    return unchanged;
}

// For views that can be centred: Center gives Centered, while BottomLeft goes through
// BannerPosition and stays BottomLeft.
AdPosition ViewPosition(BannerPositions p) {
    return p == BannerPositions::Center ? AdPosition::Centered
                                        : BannerPosition(p, AdPosition::Centered);
}

}  // namespace

// Fills a fresh AdSettings and moves it into out only at the end, so an error leaves out as it
// was. On success, entries absent from the JSON carry the defaults, not what out held before.
// Example: an object with "foo" and "useBannerAd" returns "foo: unknown entry" and the caller's
// useBannerAd does not change.
std::string ParseAdSettings(const nlohmann::json& json, AdSettings& out) {
    if (!json.is_object()) return "must hold one object of ad settings";
    AdSettings s;
    // These tables hold addresses of members of s, so s has to stay in place until the loop is
    // done. A new setting needs a row in the table of its type, or the loop rejects its key.
    const std::pair<const char*, bool*> flags[] = {
        {"useAppOpenAd", &s.useAppOpenAd},
        {"useBannerAd", &s.useBannerAd},
        {"useAdaptiveAd", &s.useAdaptiveAd},
        {"useInterstitialAd", &s.useInterstitialAd},
        {"useRewardedInterstitialAd", &s.useRewardedInterstitialAd},
        {"useRewardedVideoAd", &s.useRewardedVideoAd},
    };
    const std::pair<const char*, std::string*> texts[] = {
        {"MaxSDKId", &s.MaxSDKId},
        {"maxAppOpenId", &s.maxAppOpenId},
        {"admobAppOpenId", &s.admobAppOpenId},
        {"maxBannerId", &s.maxBannerId},
        {"admobBannerId", &s.admobBannerId},
        {"maxAdaptiveId", &s.maxAdaptiveId},
        {"admobAdaptiveId", &s.admobAdaptiveId},
        {"maxInterstitialId", &s.maxInterstitialId},
        {"admobRewardedInterstitialId", &s.admobRewardedInterstitialId},
        {"maxRewardedVideoId", &s.maxRewardedVideoId},
        {"admobTestBannerId", &s.admobTestBannerId},
        {"admobTestAppOpenId", &s.admobTestAppOpenId},
        {"admobTestRewardedInterstitialId", &s.admobTestRewardedInterstitialId},
        {"maxTestBannerId", &s.maxTestBannerId},
        {"maxTestInterstitialId", &s.maxTestInterstitialId},
        {"maxTestRewardedId", &s.maxTestRewardedId},
        {"maxTestAppOpenId", &s.maxTestAppOpenId},
    };
    const std::pair<const char*, BannerPositions*> positions[] = {
        {"bannerPosition", &s.bannerPosition},
        {"adaptivePosition", &s.adaptivePosition},
    };
    // Walks the JSON and not the tables, which is how misspelt keys come to light. The first bad
    // entry ends the parse, so one error is reported at a time.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        if (key == "adType") {
            known = true;
            // A value that is not text equals neither name and lands in the error: 1 gives
            // "adType: 1 is neither ...".
            if (*it == "TestAds") s.adType = AdsType::TestAds;
            else if (*it == "LiveAds") s.adType = AdsType::LiveAds;
            else return "adType: " + it->dump() + " is neither \"TestAds\" nor \"LiveAds\"";
        }
        for (auto [name, field] : flags) {
            if (key != name) continue;
            known = true;
            // Checked before get, which would throw on another type. Neither 0 nor "true" is
            // converted.
            if (!it->is_boolean()) return key + ": must be true or false";
            *field = it->get<bool>();
        }
        for (auto [name, field] : texts) {
            if (key != name) continue;
            known = true;
            if (!it->is_string()) return key + ": must be a text";
            *field = it->get<std::string>();
        }
        for (auto [name, field] : positions) {
            if (key != name) continue;
            known = true;
            bool found = false;
            for (auto [posName, pos] : kPositionNames) {
                // Only the names match: the number 3 is refused although Center has that value.
                if (*it == posName) {
                    *field = pos;
                    found = true;
                }
            }
            if (!found) return key + ": " + it->dump() + " is not a banner position";
        }
        if (!known) return key + ": unknown entry";
    }
    out = std::move(s);
    return {};
}

std::string LoadAdSettings(const std::filesystem::path& file, AdSettings& out) {
    std::string error;
    const std::optional<nlohmann::json> json = engine::ReadJsonFile(file, error);
    if (!json) return error;
    // Parse errors get the file name in front; a read error is passed on as ReadJsonFile wrote it.
    if (std::string e = ParseAdSettings(*json, out); !e.empty()) return file.string() + ": " + e;
    return {};
}

// Switches are only turned on here, so applying a second AdSettings with a format off leaves that
// format as it was. Test identifiers are copied whether or not their format is used.
void ApplyAdSettings(const AdSettings& s, AdmobAdsManager* admob, MaxMediationManager* max) {
    if (admob) {
        admob->adsType = s.adType;
        admob->testBannerId = s.admobTestBannerId;
        admob->testAppOpenId = s.admobTestAppOpenId;
        admob->testRewardedInterstitialId = s.admobTestRewardedInterstitialId;
        if (s.useAppOpenAd) {
            admob->admobAppOpenId = s.admobAppOpenId;
            admob->useAppOpenAd = true;
        }
        if (s.useBannerAd) {
            admob->admobBannerId = s.admobBannerId;
            admob->useBannerAd = true;
            // The manager's present position is passed as the fallback, so Center keeps it.
            admob->bannerPosition = BannerPosition(s.bannerPosition, admob->bannerPosition);
        }
        if (s.useAdaptiveAd) {
            admob->admobAdaptiveId = s.admobAdaptiveId;
            admob->useAdaptiveAd = true;
            admob->adaptiveBannerPosition = ViewPosition(s.adaptivePosition);
        }
        if (s.useRewardedInterstitialAd) {
            admob->admobRewardedInterstitialId = s.admobRewardedInterstitialId;
            admob->useRewardedInterstitialAd = true;
        }
    }
    if (max) {
        max->adType = s.adType;
        max->maxSdkKey = s.MaxSDKId;
        max->testBannerId = s.maxTestBannerId;
        max->testInterstitialId = s.maxTestInterstitialId;
        max->testRewardedId = s.maxTestRewardedId;
        max->testAppOpenId = s.maxTestAppOpenId;
        if (s.useAppOpenAd) {
            max->appOpenId = s.maxAppOpenId;
            max->useAppOpenAd = true;
        }
        if (s.useBannerAd) {
            max->useBannerAd = true;
            max->maxBannerId = s.maxBannerId;
            max->bannerPos = BannerPosition(s.bannerPosition, max->bannerPos);
        }
        if (s.useAdaptiveAd) {
            max->mrecAdUnitId = s.maxAdaptiveId;
            max->useAdaptiveAd = true;
            max->mRecPos = ViewPosition(s.adaptivePosition);
        }
        if (s.useInterstitialAd) {
            max->maxInterstitialId = s.maxInterstitialId;
            max->useInterstitialAd = true;
        }
        if (s.useRewardedVideoAd) {
            max->rewardedVideoId = s.maxRewardedVideoId;
            max->useRewardedVideoAd = true;
        }
    }
}

}  // namespace game
