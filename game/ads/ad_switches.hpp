#pragma once
// The remote switches as the two ad managers read them: false while there is no remote
// configuration manager.

#include "engine/device/reachability.hpp"
#include "game/ads/ad_placeholders.hpp"
#include "game/ads/remote_config_manager.hpp"

namespace game {

inline bool RemoteSwitch(AD_Placeholders id) {
    const RemoteConfigManager* rc = RemoteConfigManager::Instance().Get();
    return rc && rc->GetRemoteConfigBoolValue(id);
}

/// The platform reports any reachability (the managers' connection test).
inline bool AdsInternetAvailable() {
    const engine::NetworkReachability r = engine::InternetReachability();
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace game
