#include "engine/services/analytics_service.hpp"

#include "engine/core/engine_local.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/core/service_slot.hpp"
#include "engine/services/stand_in_analytics.hpp"

namespace engine {
namespace {
ServiceSlot<AnalyticsService, StandInAnalytics>& Slot() {
    return EngineLocal<ServiceSlot<AnalyticsService, StandInAnalytics>>();
}
}  // namespace

// Built at compile time, which lets the assertion below check it; a new status needs its entry
// here.
constexpr auto kDependencyStatusNames = engine::MakeEnumNames<DependencyStatus>(
    {{DependencyStatus::Available, "Available"},
     {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
     {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
     {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
     {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
     {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
     {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
     {DependencyStatus::UnavailableOther, "UnavailableOther"}},
    "UnavailableOther");
// Turns a gap in the table into a build error instead of a wrong name at run time.
static_assert(kDependencyStatusNames.Covers(DependencyStatus::UnavailableOther),
              "every value needs its name");

std::string_view DependencyStatusName(DependencyStatus status) {
    return kDependencyStatusNames.Name(status);
}

AnalyticsService& Analytics() { return Slot().Get(); }

void SetAnalytics(AnalyticsService* service) { Slot().Install(service); }

StandInAnalytics* AnalyticsStandIn() {
    return dynamic_cast<StandInAnalytics*>(&Analytics());
}

}  // namespace engine
