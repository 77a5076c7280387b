#include "engine/services/attribution_service.hpp"

#include "engine/core/engine_local.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/core/service_slot.hpp"
#include "engine/services/stand_in_attribution.hpp"

namespace engine {
namespace {
ServiceSlot<AttributionService, StandInAttribution>& Slot() {
    return EngineLocal<ServiceSlot<AttributionService, StandInAttribution>>();
}
}  // namespace

// The codes are 1 and 3, with a gap, so each text is tied to its value and not to a position.
constexpr auto kMediationNetworkNames =
    engine::MakeEnumNames<MediationNetwork>({{MediationNetwork::GoogleAdMob, "googleadmob"},
                                             {MediationNetwork::ApplovinMax, "applovinmax"}},
                                            "unknown");

std::string_view MediationNetworkName(MediationNetwork network) {
    return kMediationNetworkNames.Name(network);
}

AttributionService& Attribution() { return Slot().Get(); }

void SetAttribution(AttributionService* service) { Slot().Install(service); }

// Null when the service in use is not a StandInAttribution, so callers must test the result.
StandInAttribution* AttributionStandIn() {
    return dynamic_cast<StandInAttribution*>(&Attribution());
}

}  // namespace engine
