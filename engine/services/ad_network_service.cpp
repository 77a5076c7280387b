#include "engine/services/ad_network_service.hpp"

#include "engine/core/engine_local.hpp"
#include "engine/core/service_slot.hpp"
#include "engine/services/stand_in_ad_network.hpp"

namespace engine {
namespace {
/// Each network's built-in stand-in answers under its own name.
struct BuiltInAdmob : StandInAdNetwork {
    BuiltInAdmob() : StandInAdNetwork("admob") {}
};
struct BuiltInMax : StandInAdNetwork {
    BuiltInMax() : StandInAdNetwork("max") {}
};
// EngineLocal is given nothing but a type, so the differing built-in types are what keep the two
// networks' slots apart.
ServiceSlot<AdNetworkService, BuiltInAdmob>& AdmobSlot() {
    return EngineLocal<ServiceSlot<AdNetworkService, BuiltInAdmob>>();
}
ServiceSlot<AdNetworkService, BuiltInMax>& MaxSlot() {
    return EngineLocal<ServiceSlot<AdNetworkService, BuiltInMax>>();
}
}  // namespace

AdNetworkService& AdmobNetwork() {
    return AdmobSlot().Get();
}
AdNetworkService& MaxNetwork() {
    return MaxSlot().Get();
}
void SetAdmobNetwork(AdNetworkService* service) {
    AdmobSlot().Install(service);
}
void SetMaxNetwork(AdNetworkService* service) {
    MaxSlot().Install(service);
}
StandInAdNetwork* AdmobStandIn() {
    // The cast gives null for an installed service of another kind, but also finds an installed
    // StandInAdNetwork, not just the built-in one.
    return dynamic_cast<StandInAdNetwork*>(&AdmobNetwork());
}
StandInAdNetwork* MaxStandIn() {
    return dynamic_cast<StandInAdNetwork*>(&MaxNetwork());
}

}  // namespace engine
