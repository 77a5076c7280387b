#include "game/ads/service_objects.hpp"

#include "engine/core/engine.hpp"
#include "engine/services/service_dispatch.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/remote_config_defaults.hpp"
#include "game/ads/remote_config_manager.hpp"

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

}  // namespace game
