#pragma once
/// The analytics service as the game sees it: the operations it calls and nothing else, so that
/// a binding to a real service can replace the stand-in. Main thread unless a call says so.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// What the dependency check reports.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

/// One named parameter of an event: text, a whole number or a floating point number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    /// Checks (and where it can, fixes) what the service needs on this device. `done` receives
    /// the status once, later; it MAY run on another thread, so it must only touch thread-safe
    /// state and hand the rest to the main thread. May throw when the request cannot be made.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    /// Turns collection on or off. Any thread.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    /// Logs an event with one text parameter. May throw when the service fails.
    virtual void LogEvent(std::string_view name, std::string_view parameterName,
                          std::string_view parameterValue) = 0;
    /// Logs an event with a list of parameters, in the given order. May throw.
    virtual void LogEvent(std::string_view name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view property) = 0;
};

/// The service the game talks to: the one installed with SetAnalytics, else a built-in stand-in.
AnalyticsService& Analytics();
/// Installs `service` (the caller keeps ownership and uninstalls it before destroying it);
/// nullptr goes back to the built-in stand-in.
void SetAnalytics(AnalyticsService* service);

}  // namespace engine
