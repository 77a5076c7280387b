#include "engine/services/consent_service.hpp"

#include <array>
#include <utility>

#include "engine/services/stand_in_consent.hpp"

namespace engine {
namespace {

constexpr std::array<std::pair<ConsentStatus, std::string_view>, 4> kNames{{
    {ConsentStatus::Unknown, "Unknown"},
    {ConsentStatus::Required, "Required"},
    {ConsentStatus::NotRequired, "NotRequired"},
    {ConsentStatus::Obtained, "Obtained"},
}};

ConsentService*& Installed() {
    static ConsentService* service = nullptr;
    return service;
}

StandInConsent& BuiltIn() {
    static StandInConsent standIn;
    return standIn;
}

}  // namespace

std::string_view ConsentStatusName(ConsentStatus status) {
    for (const auto& [s, name] : kNames)
        if (s == status) return name;
    return "Unknown";
}

std::optional<ConsentStatus> ConsentStatusFromName(std::string_view name) {
    for (const auto& [s, n] : kNames)
        if (n == name) return s;
    return std::nullopt;
}

ConsentService& Consent() {
    if (ConsentService* s = Installed()) return *s;
    return BuiltIn();
}

void SetConsent(ConsentService* service) { Installed() = service; }

StandInConsent* ConsentStandIn() { return dynamic_cast<StandInConsent*>(&Consent()); }

}  // namespace engine
