#include "engine/services/analytics_service.hpp"

#include "engine/services/stand_in_analytics.hpp"

namespace engine {
namespace {
AnalyticsService*& Installed() {
    static AnalyticsService* service = nullptr;
    return service;
}
StandInAnalytics& BuiltIn() {
    static StandInAnalytics standIn;
    return standIn;
}
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsService& Analytics() {
    if (AnalyticsService* s = Installed()) return *s;
    return BuiltIn();
}

void SetAnalytics(AnalyticsService* service) {
    Installed() = service;
}

StandInAnalytics* AnalyticsStandIn() {
    return dynamic_cast<StandInAnalytics*>(&Analytics());
}

}  // namespace engine
