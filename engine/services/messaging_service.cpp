#include "engine/services/messaging_service.hpp"

#include "engine/services/stand_in_messaging.hpp"

namespace engine {
namespace {
MessagingService*& Installed() {
    static MessagingService* service = nullptr;
    return service;
}
StandInMessaging& BuiltIn() {
    static StandInMessaging standIn;
    return standIn;
}
}  // namespace

MessagingService& Messaging() {
    if (MessagingService* s = Installed()) return *s;
    return BuiltIn();
}

void SetMessaging(MessagingService* service) {
    Installed() = service;
}

StandInMessaging* MessagingStandIn() {
    return dynamic_cast<StandInMessaging*>(&Messaging());
}

}  // namespace engine
