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

struct BootResult;

/// Reads the remote configuration table from `contentDir`/remote_config_defaults.json and makes
/// the "RemoteConfigManager" and "FirebaseAnalytics" objects, in that order. On a bad table it
/// logs one error line, fills `result` (not ok, exit code 2) and makes nothing.
bool CreateServiceObjects(engine::Engine& engine, BootResult& result);
/// The same with an explicit content folder; returns the error message, empty on success.
std::string CreateServiceObjects(engine::Engine& engine, const std::filesystem::path& contentDir);

}  // namespace game
