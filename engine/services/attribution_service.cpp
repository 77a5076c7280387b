#include "engine/services/attribution_service.hpp"

#include "engine/services/stand_in_attribution.hpp"

namespace engine {
namespace {
AttributionService*& Installed() {
    static AttributionService* service = nullptr;
    return service;
}
StandInAttribution& BuiltIn() {
    static StandInAttribution standIn;
    return standIn;
}
}  // namespace

std::string_view MediationNetworkName(MediationNetwork network) {
    switch (network) {
        case MediationNetwork::GoogleAdMob:
            return "googleadmob";
        case MediationNetwork::ApplovinMax:
            return "applovinmax";
    }
    return "unknown";
}

AttributionService& Attribution() {
    if (AttributionService* s = Installed()) return *s;
    return BuiltIn();
}

void SetAttribution(AttributionService* service) {
    Installed() = service;
}

StandInAttribution* AttributionStandIn() {
    return dynamic_cast<StandInAttribution*>(&Attribution());
}

}  // namespace engine
