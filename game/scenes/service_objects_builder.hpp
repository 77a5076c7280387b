#pragma once
/// The long-lived service objects of the ads, analytics and remote configuration. On the
/// player's road the splash makes them and switches them on one by one; a start on any other
/// scene (a developer's or a test's --scene) gets them at once, ads configured as the splash
/// would, before that scene is built.

#include "game/ads/service_objects.hpp"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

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
/// The service objects at once, for a start that skips the splash.
void CreateServiceObjectsAtOnce(engine::Engine& engine);
/// The overlay and the ad settings object with both managers, active, configured from
/// `settings` (without the splash's own work) before the managers start.
void CreateAdObjects(engine::Engine& engine, const AdSettings& settings);

}  // namespace game
