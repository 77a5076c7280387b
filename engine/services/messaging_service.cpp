#include "engine/services/messaging_service.hpp"

#include "engine/core/engine_local.hpp"
#include "engine/core/service_slot.hpp"
#include "engine/services/stand_in_messaging.hpp"

namespace engine {
namespace {
ServiceSlot<MessagingService, StandInMessaging>& Slot() {
    return EngineLocal<ServiceSlot<MessagingService, StandInMessaging>>();
}
}  // namespace

MessagingService& Messaging() { return Slot().Get(); }

void SetMessaging(MessagingService* service) { Slot().Install(service); }

// Null when the service in use is not a StandInMessaging, so test it before use.
StandInMessaging* MessagingStandIn() {
    return dynamic_cast<StandInMessaging*>(&Messaging());
}

}  // namespace engine
