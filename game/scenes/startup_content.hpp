#pragma once
/// The designer data of the start-up scenes, from content/screens/startup.json: the consent
/// panel's addresses and the scene after consent, and the texts of the consent panel, the
/// splash, the no-internet panel and the foreground cover in every language. Read once at start.
///
///     {"consent": {"privacyUrl": "https://...", "termsAndConditionsUrl": "https://...",
///                  "SplashScreen": "Splash"},
///      "texts": {"consentTitle": {"en": "...", "es": "...", ...}, ...}}
///
/// Every text listed in StartupContent must be there with at least its English ("en") text.

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/ads/startup_text.hpp"

namespace game {

struct StartupContent {
    std::string privacyUrl;
    std::string termsAndConditionsUrl;
    std::string SplashScreen = "Splash";
    LocalisedText consentTitle, consentMessage, acceptLabel, privacyLabel, termsLabel;
    LocalisedText loadingLabel, versionLabel;
    LocalisedText noInternetTitle, noInternetMessage;
};

/// Reads the data; returns one line naming the entry and what is wrong, empty on success.
/// Addresses must be ones the game may open (http or https).
std::string ParseStartupContent(const nlohmann::json& json, StartupContent& out);
/// Reads `contentDir`/screens/startup.json into the data the builders use; the error names the
/// file.
std::string LoadStartupContent(const std::filesystem::path& contentDir);
/// What the builders use: the data last loaded, or empty texts before any load.
const StartupContent& CurrentStartupContent();

}  // namespace game
