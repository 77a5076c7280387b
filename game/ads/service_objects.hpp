#pragma once
// The long-lived service objects of the ads, analytics and remote configuration. On the player's
// road the splash makes them and switches them on one by one; a start on any other scene (a
// developer's or a test's --scene) gets them at once, ads configured as the splash would, before
// that scene is built.

#include <filesystem>
#include <string>
#include <vector>

#include "game/ads/ad_settings.hpp"
#include "game/ads/remote_config_variable.hpp"

namespace engine {
class Engine;
class SceneObject;
struct AdNetworkSettings;
}

namespace game {

class TestAdOverlay;

/// The designers' data of the service objects, read once at start.
struct ServiceContent {
    std::vector<RemoteConfigVariable> remoteConfigTable;
    AdSettings adSettings;
};

/// Reads the remote configuration table from `contentDir`/remote_config_defaults.json, the ad
/// settings from ad_settings.json and the stand-in networks' behaviour from ad_network.json (or
/// the file --ad-network names), gives the stand-in networks their behaviour and keeps the rest
/// for the builders. Returns the one-line error naming the bad file, empty on success.
std::string LoadServiceContent(const std::filesystem::path& contentDir);
/// What LoadServiceContent read (defaults before).
const ServiceContent& LoadedServiceContent();
/// Gives both stand-in networks their behaviour and a fill sequence from the game's seed.
void ConfigureAdNetworkStandIns(const engine::AdNetworkSettings& settings);

/// The service objects, in the order they are switched on.
struct ServiceObjects {
    engine::SceneObject* remoteConfig = nullptr;
    engine::SceneObject* analytics = nullptr;
    engine::SceneObject* adsConfig = nullptr;
};
/// Makes "RemoteConfigManager", "FirebaseAnalytics" and "AdsConfigManager" (the ad settings
/// with both managers) from the loaded content and `adSettings`, inactive unless `active`.
ServiceObjects MakeServiceObjects(engine::Engine& engine, const AdSettings& adSettings,
                                  bool active);
/// The test ad overlay "AdOverlay", made once and kept across scenes.
TestAdOverlay* EnsureAdOverlay(engine::Engine& engine);
/// The splash's settings without the splash's own work: no next scene, no app-open ad on start.
AdSettings WithoutSplash(AdSettings settings);
/// Whether the service objects exist (or the splash is switching them on).
bool ServiceObjectsExist();
/// The service objects at once, for a start that skips the splash.
void CreateServiceObjectsAtOnce(engine::Engine& engine);
/// The overlay and the ad settings object with both managers, active, configured from
/// `settings` (without the splash's own work) before the managers start.
void CreateAdObjects(engine::Engine& engine, const AdSettings& settings);

}  // namespace game
