#include "engine/services/ad_network_service.hpp"

#include "engine/services/stand_in_ad_network.hpp"

namespace engine {
namespace {
AdNetworkService*& InstalledAdmob() {
    static AdNetworkService* service = nullptr;
    return service;
}
AdNetworkService*& InstalledMax() {
    static AdNetworkService* service = nullptr;
    return service;
}
StandInAdNetwork& BuiltInAdmob() {
    static StandInAdNetwork standIn("admob");
    return standIn;
}
StandInAdNetwork& BuiltInMax() {
    static StandInAdNetwork standIn("max");
    return standIn;
}
}  // namespace

AdNetworkService& AdmobNetwork() {
    if (AdNetworkService* s = InstalledAdmob()) return *s;
    return BuiltInAdmob();
}
AdNetworkService& MaxNetwork() {
    if (AdNetworkService* s = InstalledMax()) return *s;
    return BuiltInMax();
}
void SetAdmobNetwork(AdNetworkService* service) {
    InstalledAdmob() = service;
}
void SetMaxNetwork(AdNetworkService* service) {
    InstalledMax() = service;
}
StandInAdNetwork* AdmobStandIn() {
    return dynamic_cast<StandInAdNetwork*>(&AdmobNetwork());
}
StandInAdNetwork* MaxStandIn() {
    return dynamic_cast<StandInAdNetwork*>(&MaxNetwork());
}

}  // namespace engine
