#include "engine/services/remote_config_service.hpp"

#include "engine/services/stand_in_remote_config.hpp"

namespace engine {
namespace {
RemoteConfigService*& Installed() {
    static RemoteConfigService* service = nullptr;
    return service;
}
StandInRemoteConfig& BuiltIn() {
    static StandInRemoteConfig standIn;
    return standIn;
}
}  // namespace

RemoteConfigService& RemoteConfig() {
    if (RemoteConfigService* s = Installed()) return *s;
    return BuiltIn();
}

void SetRemoteConfig(RemoteConfigService* service) {
    Installed() = service;
}

StandInRemoteConfig* RemoteConfigStandIn() {
    return dynamic_cast<StandInRemoteConfig*>(&RemoteConfig());
}

}  // namespace engine
