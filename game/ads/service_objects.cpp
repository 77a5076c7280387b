#include "game/ads/service_objects.hpp"

#include "engine/core/command_line.hpp"
#include "engine/core/engine.hpp"
#include "engine/services/service_dispatch.hpp"
#include "engine/services/stand_in_ad_network.hpp"
#include "engine/ui/canvas.hpp"
#include "game/ads/ads_config_manager.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/remote_config_defaults.hpp"
#include "game/ads/remote_config_manager.hpp"
#include "game/ads/test_ad_overlay.hpp"

namespace game {
namespace {

// One copy for the whole process, not one per engine as with the managers' instances.
ServiceContent& Stored() {
    static ServiceContent content;
    return content;
}

}  // namespace

std::string LoadServiceContent(const std::filesystem::path& contentDir) {
    RemoteConfigDefaults table =
        LoadRemoteConfigDefaults(contentDir / "remote_config_defaults.json");
    if (!table.error.empty()) return table.error;
    AdSettings adSettings;
    if (std::string e = LoadAdSettings(contentDir / "ad_settings.json", adSettings); !e.empty())
        return e;
    engine::AdNetworkSettings networkSettings;
    // The option replaces the whole path and is not joined to contentDir, so a relative one is
    // resolved against the working directory.
    const std::filesystem::path networkFile = engine::Options().adNetwork.empty()
                                                  ? contentDir / "ad_network.json"
                                                  : std::filesystem::path(engine::Options().adNetwork);
    if (std::string e = engine::LoadAdNetworkSettings(networkFile, networkSettings); !e.empty())
        return e;
    ConfigureAdNetworkStandIns(networkSettings);
    Stored() = ServiceContent{std::move(table.variables), std::move(adSettings)};
    return {};
}

const ServiceContent& LoadedServiceContent() { return Stored(); }

void ConfigureAdNetworkStandIns(const engine::AdNetworkSettings& settings) {
    // Without a seed option both sequences start from 1: admob gets 1 and max gets 1 ^ 0x9E3779B9
    // = 0x9E3779B8, so runs are repeatable.
    const std::uint32_t seed = engine::Options().seed.value_or(1);
    if (engine::StandInAdNetwork* admob = engine::AdmobStandIn()) {
        admob->SetBehaviour(settings.admob, settings.screen);
        admob->SetSeed(seed);
    }
    if (engine::StandInAdNetwork* max = engine::MaxStandIn()) {
        max->SetBehaviour(settings.max, settings.screen);
        // Its own sequence: a fill of one network does not change the other's draws.
        max->SetSeed(seed ^ 0x9E3779B9u);
    }
}

TestAdOverlay* EnsureAdOverlay(engine::Engine& engine) {
    if (TestAdOverlay* existing = engine.FindObjectOfType<TestAdOverlay>(true)) return existing;
    // Made before the ad settings, so that its panels exist when they are handed over.
    engine::SceneObject* overlayObject = engine.CreateObject("AdOverlay");
    // The canvas goes on first because Build needs it on the same object.
    auto* canvas = overlayObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = TestAdOverlay::kSortingOrder;
    // Ads sit at the window's edges, not the layout's.
    canvas->scaleMode = engine::CanvasScaleMode::Expand;
    auto* overlay = overlayObject->AddComponent<TestAdOverlay>();
    overlay->Build();
    engine.DontDestroyOnLoad(overlayObject);
    return overlay;
}

// Works on a copy taken by value, so the loaded content keeps the splash's own flags.
AdSettings WithoutSplash(AdSettings settings) {
    settings.isLoadNextScene = false;
    settings.showAppOpenOnStart = false;
    return settings;
}

bool ServiceObjectsExist() {
    // Either manager is enough, so this can be true while the other is still absent; code that
    // needs a particular one must test its Instance().
    return AdsConfigManager::Instance() || RemoteConfigManager::Instance();
}

}  // namespace game
