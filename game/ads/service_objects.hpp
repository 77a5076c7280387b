#pragma once
// The long-lived service objects of the ads, analytics and remote configuration: made once,
// before the first scene, surviving every scene load. (The start-up scene will make them when it
// exists; until then the boot does.)

#include <filesystem>
#include <string>

namespace engine {
class Engine;
struct AdNetworkSettings;
}

namespace game {

struct BootResult;
struct AdSettings;

/// Reads the remote configuration table from `contentDir`/remote_config_defaults.json, the ad
/// settings from ad_settings.json and the stand-in networks' behaviour from ad_network.json (or
/// the file --ad-network names), and makes the "RemoteConfigManager" and "FirebaseAnalytics"
/// objects, then the test ad overlay "AdOverlay" and the two ad managers on "AdManagers". On a
/// bad file it logs one error line naming it, fills `result` (not ok, exit code 2) and makes
/// nothing.
bool CreateServiceObjects(engine::Engine& engine, BootResult& result);
/// The same with an explicit content folder; returns the error message, empty on success.
std::string CreateServiceObjects(engine::Engine& engine, const std::filesystem::path& contentDir);
/// Gives both stand-in networks their behaviour and a fill sequence from the game's seed.
void ConfigureAdNetworkStandIns(const engine::AdNetworkSettings& settings);
/// The overlay and the two managers, configured from `settings` before they start, with the
/// overlay's countdown panels handed to the direct network's manager.
void CreateAdObjects(engine::Engine& engine, const AdSettings& settings);

}  // namespace game
