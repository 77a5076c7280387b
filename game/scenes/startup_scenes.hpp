#pragma once
/// The scenes before the main menu, and the ad test panel:
///  - "Consent": "GDPRScript" with its consent panel "localConsent" (acceptBtn, privacyBtn,
///    termsBtn) over the game's backdrop;
///  - "Splash": the loading screen "loadingScreen" (logo, "loadingFillBar", version) and
///    "SDKsActivator", which switches on the service objects (remote configuration, analytics,
///    the ad settings with both ad managers) one by one;
///  - "SplashDemo": "SplashDemo", one button per ad facade operation, named after it.
/// A start on any other scene gets the service objects at once, before that scene is built.

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace game {

inline constexpr const char* kConsentScene = "Consent";
inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kSplashDemoScene = "SplashDemo";

/// Reads the start-up content (screens/startup.json, consent_service.json or the file
/// --consent names, with the ad settings already loaded), gives the consent stand-in its
/// behaviour, registers the three scenes and makes every later scene load outside the start-up
/// road bring the service objects up first when they are not there. Returns the one-line error
/// naming the bad file and entry, empty on success.
std::string RegisterStartupScenesFromContent(engine::Engine& engine,
                                             const std::filesystem::path& contentDir);
/// Checks that the scenes the start-up road names are registered; run once every scene is.
std::string CheckStartupRoad(const engine::Engine& engine);

}  // namespace game
