#include "engine/services/attribution_service.hpp"

#include "engine/core/service_slot.hpp"
#include "engine/services/stand_in_attribution.hpp"

namespace engine {
namespace {
ServiceSlot<AttributionService, StandInAttribution>& Slot() {
    static ServiceSlot<AttributionService, StandInAttribution> slot;
    return slot;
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

AttributionService& Attribution() { return Slot().Get(); }

void SetAttribution(AttributionService* service) { Slot().Install(service); }

StandInAttribution* AttributionStandIn() {
    return dynamic_cast<StandInAttribution*>(&Attribution());
}

}  // namespace engine
