#include "game/ads/service_objects.hpp"

#include "engine/core/command_line.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/services/service_dispatch.hpp"
#include "engine/services/stand_in_ad_network.hpp"
#include "engine/ui/canvas.hpp"
#include "game/ads/ad_settings.hpp"
#include "game/ads/admob_ads_manager.hpp"
#include "game/ads/firebase_analytics.hpp"
#include "game/ads/max_mediation_manager.hpp"
#include "game/ads/test_ad_overlay.hpp"
#include "game/ads/remote_config_defaults.hpp"
#include "game/ads/remote_config_manager.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/game_content.hpp"

namespace game {

std::string CreateServiceObjects(engine::Engine& engine, const std::filesystem::path& contentDir) {
    RemoteConfigDefaults table =
        LoadRemoteConfigDefaults(contentDir / "remote_config_defaults.json");
    if (!table.error.empty()) return table.error;
    AdSettings adSettings;
    if (std::string e = LoadAdSettings(contentDir / "ad_settings.json", adSettings); !e.empty())
        return e;
    engine::AdNetworkSettings networkSettings;
    const std::filesystem::path networkFile = engine::Options().adNetwork.empty()
                                                  ? contentDir / "ad_network.json"
                                                  : std::filesystem::path(engine::Options().adNetwork);
    if (std::string e = engine::LoadAdNetworkSettings(networkFile, networkSettings); !e.empty())
        return e;
    ConfigureAdNetworkStandIns(networkSettings);
    // The services answer through this module; make it before anything asks.
    engine::ServiceDispatch::Of(engine);
    engine::ConstructionScope scope;
    engine::SceneObject* config = engine.CreateObject("RemoteConfigManager");
    config->AddComponent<RemoteConfigManager>()->remoteConfigVariables = std::move(table.variables);
    engine::SceneObject* analytics = engine.CreateObject("FirebaseAnalytics");
    analytics->AddComponent<FirebaseAnalytics>();
    CreateAdObjects(engine, adSettings);
    return {};
}

void ConfigureAdNetworkStandIns(const engine::AdNetworkSettings& settings) {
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

void CreateAdObjects(engine::Engine& engine, const AdSettings& settings) {
    // The overlay is made first so its panels exist when the managers take them.
    engine::SceneObject* overlayObject = engine.CreateObject("AdOverlay");
    auto* canvas = overlayObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = TestAdOverlay::kSortingOrder;
    // Ads sit at the window's edges, not the layout's.
    canvas->scaleMode = engine::CanvasScaleMode::Expand;
    auto* overlay = overlayObject->AddComponent<TestAdOverlay>();
    overlay->Build();
    engine.DontDestroyOnLoad(overlayObject);

    engine::ConstructionScope scope;
    engine::SceneObject* managers = engine.CreateObject("AdManagers");
    auto* admob = managers->AddComponent<AdmobAdsManager>();
    auto* max = managers->AddComponent<MaxMediationManager>();
    // What the ad settings component hands over before the managers start.
    ApplyAdSettings(settings, admob, max);
    admob->timerPanel = overlay->timerPanel;
    admob->rewardedGrantedPanel = overlay->rewardedGrantedPanel;
    admob->timerTxt = overlay->timerTxt;
    admob->skipRewardedInterBtn = overlay->skipRewardedInterBtn;
    admob->claimRewardBtn = overlay->claimRewardBtn;
    engine.DontDestroyOnLoad(managers);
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
