#pragma once
// The designers' data of the long-lived service objects of the ads, analytics and remote
// configuration, read once at start, and what their makers share (game/scenes/
// service_objects_builder.hpp makes them).

#include <filesystem>
#include <string>
#include <vector>

#include "game/ads/ad_settings.hpp"
#include "game/ads/remote_config_variable.hpp"

namespace engine {
class Engine;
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

/// The test ad overlay "AdOverlay", made once and kept across scenes.
TestAdOverlay* EnsureAdOverlay(engine::Engine& engine);
/// The splash's settings without the splash's own work: no next scene, no app-open ad on start.
AdSettings WithoutSplash(AdSettings settings);
/// Whether the service objects exist (or the splash is switching them on).
bool ServiceObjectsExist();

}  // namespace game
