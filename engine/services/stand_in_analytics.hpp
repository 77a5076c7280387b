#pragma once
/// The analytics stand-in: keeps the latest accepted events in memory and appends each to
/// `analytics.jsonl` in the save folder, one JSON object a line:
///     {"time":"2026-01-02
///     10:00:00","name":"menu_started","parameters":{"menu_started":"menu_started"}}
/// It applies the real service's limits and drops (with a warning) what breaks them: an event or
/// parameter name must be 1 to 40 letters, digits or underscores and start with a letter; an
/// event has at most 25 parameters; a text value has at most 100 characters. A user property
/// name follows the same pattern with at most 24 characters, its value at most 36.
/// Asynchronous answers come back through ServiceDispatch after a latency of real time.

#include <atomic>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/analytics_service.hpp"

namespace engine {

struct AnalyticsEventRecord {
    /// Device clock, "yyyy-MM-dd HH:mm:ss".
    std::string time;
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

class StandInAnalytics : public AnalyticsService {
  public:
    /// Reads the environment's failure switches (service_failures.hpp).
    StandInAnalytics();

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name, std::string_view parameterName,
                  std::string_view parameterValue) override;
    void LogEvent(std::string_view name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(std::string_view name, std::string_view property) override;

    // --- what was sent (tests, the script driver) ------------------------------------------
    /// The latest kKeptEvents events, oldest first: a long run keeps a window, not every event.
    const std::deque<AnalyticsEventRecord>& Events() const { return m_events; }
    /// How many events named `name` were accepted, over the whole run.
    std::size_t CountOf(std::string_view name) const;
    /// The last value set for a user property, if any.
    std::optional<std::string> UserProperty(std::string_view name) const;
    bool CollectionEnabled() const { return m_collectionEnabled; }

    // --- behaviour -----------------------------------------------------------------------------
    /// Real seconds until the dependency check answers (0.5 by default).
    void SetCheckLatency(float seconds) { m_checkLatency = seconds; }
    /// The check reports `status` instead of Available (nullopt: Available).
    void SetCheckFailure(std::optional<DependencyStatus> status) { m_checkFailure = status; }

    /// The longest event or parameter name, the most parameters, the longest text value.
    static constexpr std::size_t kMaxNameLength = 40;
    static constexpr std::size_t kMaxParameters = 25;
    static constexpr std::size_t kMaxValueLength = 100;
    static constexpr std::size_t kMaxUserPropertyNameLength = 24;
    static constexpr std::size_t kMaxUserPropertyValueLength = 36;
    static constexpr std::size_t kKeptEvents = 256;

  private:
    void Record(std::string_view name, std::vector<AnalyticsParameter> parameters);

    std::deque<AnalyticsEventRecord> m_events;
    std::map<std::string, std::size_t, std::less<>> m_counts;
    std::vector<std::pair<std::string, std::string>> m_userProperties;
    std::atomic<bool> m_collectionEnabled{true};
    float m_checkLatency = 0.5f;
    std::optional<DependencyStatus> m_checkFailure;
};

/// The installed analytics service when it is a stand-in, else nullptr.
StandInAnalytics* AnalyticsStandIn();

}  // namespace engine
