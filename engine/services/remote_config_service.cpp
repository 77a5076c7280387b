#include "engine/services/remote_config_service.hpp"

#include "engine/core/engine_local.hpp"
#include "engine/core/service_slot.hpp"
#include "engine/services/stand_in_remote_config.hpp"

namespace engine {
namespace {
ServiceSlot<RemoteConfigService, StandInRemoteConfig>& Slot() {
    return EngineLocal<ServiceSlot<RemoteConfigService, StandInRemoteConfig>>();
}
}  // namespace

RemoteConfigService& RemoteConfig() { return Slot().Get(); }

void SetRemoteConfig(RemoteConfigService* service) { Slot().Install(service); }

// Null when the service in use is not a StandInRemoteConfig, so test it before use.
StandInRemoteConfig* RemoteConfigStandIn() {
    return dynamic_cast<StandInRemoteConfig*>(&RemoteConfig());
}

}  // namespace engine
