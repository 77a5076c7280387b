#include "game/ads/service_objects.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/services/service_dispatch.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/remote_config_defaults.hpp"
#include "game/ads/remote_config_manager.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"

namespace game {

std::string CreateServiceObjects(engine::Engine& engine, const std::filesystem::path& contentDir) {
    RemoteConfigDefaults table =
        LoadRemoteConfigDefaults(contentDir / "remote_config_defaults.json");
    if (!table.error.empty()) return table.error;
    // The services answer through this module; make it before anything asks.
    engine::ServiceDispatch::Of(engine);
    engine::ConstructionScope scope;
    engine::SceneObject* config = engine.CreateObject("RemoteConfigManager");
    config->AddComponent<RemoteConfigManager>()->remoteConfigVariables = std::move(table.variables);
    engine::SceneObject* analytics = engine.CreateObject("FirebaseAnalytics");
    analytics->AddComponent<FirebaseAnalytics>();
    return {};
}

bool CreateServiceObjects(engine::Engine& engine, BootResult& result) {
    const std::string error = CreateServiceObjects(engine, GameContent::Folder());
    if (error.empty()) return true;
    engine::LogError(error);
    result.ok = false;
    result.exitCode = 2;
    return false;
}

}  // namespace game
