#pragma once
// The long-lived service objects of the ads, analytics and remote configuration: made once,
// before the first scene, surviving every scene load. (The start-up scene will make them when it
// exists; until then the boot does.)

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace game {

/// Reads the remote configuration table from `contentDir`/remote_config_defaults.json and makes
/// the "RemoteConfigManager" and "FirebaseAnalytics" objects, in that order. On a bad table it
/// makes nothing and returns the one-line message; empty on success.
std::string CreateServiceObjects(engine::Engine& engine, const std::filesystem::path& contentDir);

}  // namespace game
