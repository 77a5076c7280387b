#include "engine/services/consent_service.hpp"

#include <array>
#include <utility>

#include "engine/core/engine_local.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/core/service_slot.hpp"
#include "engine/services/stand_in_consent.hpp"

namespace engine {
namespace {

constexpr auto kNames = MakeEnumNames<ConsentStatus>({{ConsentStatus::Unknown, "Unknown"},
                                                      {ConsentStatus::Required, "Required"},
                                                      {ConsentStatus::NotRequired, "NotRequired"},
                                                      {ConsentStatus::Obtained, "Obtained"}},
                                                     "Unknown");
// Obtained is the enum's last value; a value added after it must take its place in this check.
static_assert(kNames.Covers(ConsentStatus::Obtained), "every value needs its name");
ServiceSlot<ConsentService, StandInConsent>& Slot() {
    return EngineLocal<ServiceSlot<ConsentService, StandInConsent>>();
}

}  // namespace

std::string_view ConsentStatusName(ConsentStatus status) {
    return kNames.Name(status);
}

// The result is optional because Unknown is itself a real status and could not also signal an
// unmatched name.
std::optional<ConsentStatus> ConsentStatusFromName(std::string_view name) {
    return kNames.FromName(name);
}

ConsentService& Consent() {
    return Slot().Get();
}

void SetConsent(ConsentService* service) {
    Slot().Install(service);
}

// Null while a service of another type is installed.
StandInConsent* ConsentStandIn() { return dynamic_cast<StandInConsent*>(&Consent()); }

}  // namespace engine
