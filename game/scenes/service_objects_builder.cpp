/*
 * Sets up the long-lived objects for remote configuration, analytics and ads. MakeServiceObjects
 * does the full set, while CreateAdObjects makes just the ads part. Both first ensure the service
 * dispatch and the ad overlay exist, because the ads object is handed that overlay. The two entry
 * points that bypass the splash pass their settings through WithoutSplash first.
 */
#include "game/scenes/service_objects_builder.hpp"

#include "engine/core/engine.hpp"
#include "engine/services/service_dispatch.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/remote_config_manager.hpp"
#include "game/ads/test_ad_overlay.hpp"
#include "game/scenes/ads_config_builder.hpp"

namespace game {

ServiceObjects MakeServiceObjects(engine::Engine& engine, const AdSettings& adSettings,
                                  bool active) {
    // The services answer through this module; make it before anything asks.
    engine::ServiceDispatch::Of(engine);
    TestAdOverlay* overlay = EnsureAdOverlay(engine);
    ServiceObjects objects;
    // Components' creation steps wait for this scope to end, so remoteConfigVariables is filled in
    // before the manager starts.
    engine::ConstructionScope scope;
    objects.remoteConfig = engine.CreateObject("RemoteConfigManager");
    // Switched off before the component is added, so an inactive object never holds an active
    // manager.
    if (!active) objects.remoteConfig->SetActive(false);
    objects.remoteConfig->AddComponent<RemoteConfigManager>()->remoteConfigVariables =
        LoadedServiceContent().remoteConfigTable;
    objects.analytics = engine.CreateObject("FirebaseAnalytics");
    if (!active) objects.analytics->SetActive(false);
    objects.analytics->AddComponent<FirebaseAnalytics>();
    objects.adsConfig = BuildAdsConfigObject(engine, adSettings, overlay, active);
    return objects;
}

void CreateServiceObjectsAtOnce(engine::Engine& engine) {
    MakeServiceObjects(engine, WithoutSplash(LoadedServiceContent().adSettings), true);
}

void CreateAdObjects(engine::Engine& engine, const AdSettings& settings) {
    engine::ServiceDispatch::Of(engine);
    TestAdOverlay* overlay = EnsureAdOverlay(engine);
    BuildAdsConfigObject(engine, WithoutSplash(settings), overlay, true);
}

}  // namespace game
