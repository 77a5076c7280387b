#include "engine/services/analytics_service.hpp"

#include "engine/core/service_slot.hpp"
#include "engine/services/stand_in_analytics.hpp"

namespace engine {
namespace {
ServiceSlot<AnalyticsService, StandInAnalytics>& Slot() {
    static ServiceSlot<AnalyticsService, StandInAnalytics> slot;
    return slot;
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

AnalyticsService& Analytics() { return Slot().Get(); }

void SetAnalytics(AnalyticsService* service) { Slot().Install(service); }

StandInAnalytics* AnalyticsStandIn() {
    return dynamic_cast<StandInAnalytics*>(&Analytics());
}

}  // namespace engine
