#pragma once
// How the ad facade finds the two ad managers and the ad settings component. Each lookup stands
// for that class's static Instance property (the registered one, or one found in the loaded
// scenes). The facade exists before any of them: until a lookup is installed, or while it finds
// nothing, the facade takes its no-manager branches.

#include <functional>

#include "game/ads/admob_ads_manager_api.hpp"
#include "game/ads/ads_config_manager_api.hpp"
#include "game/ads/max_mediation_manager_api.hpp"

namespace game {

class AdManagers {
  public:
    using AdmobLookup = std::function<AdmobAdsManagerApi*()>;
    using MaxLookup = std::function<MaxMediationManagerApi*()>;
    using ConfigLookup = std::function<AdsConfigManagerApi*()>;

    /// The manager or component, or nullptr when there is none.
    static AdmobAdsManagerApi* Admob();
    static MaxMediationManagerApi* Max();
    static AdsConfigManagerApi* Config();

    /// Installed by each manager's own code (or a test); an empty function removes the lookup.
    static void SetAdmobLookup(AdmobLookup lookup);
    static void SetMaxLookup(MaxLookup lookup);
    static void SetConfigLookup(ConfigLookup lookup);
};

}  // namespace game
