/*
 * Checks events and user properties against naming and size limits, appends accepted events to a
 * JSON-lines file and keeps them in memory for inspection. Both LogEvent overloads end in Record,
 * which validates, then writes the file, and only then updates the counts and the window of recent
 * events. User properties follow their own path and stay in memory. The dependency check is
 * separate: its answer goes through ServiceDispatch, and events are accepted without waiting for
 * it.
 */
#include "engine/services/stand_in_analytics.hpp"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/services/jsonl_file.hpp"
#include "engine/services/service_dispatch.hpp"
#include "engine/services/service_failures.hpp"

namespace engine {
namespace {

// Compares ranges by hand because std::isalpha depends on the locale and is undefined for negative
// char values, which UTF-8 bytes can be.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Why `name` is not a valid name of at most `maxLength` characters, or empty.
std::string NameProblem(std::string_view name, std::size_t maxLength) {
    // Must come first: front() below is undefined on an empty view.
    if (name.empty()) return "the name is empty";
    if (name.size() > maxLength) {
        return "the name has " + std::to_string(name.size()) + " characters, more than " +
               std::to_string(maxLength);
    }
    if (!IsAsciiLetter(name.front())) return "the name does not start with a letter";
    for (char c : name) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_')
            return "the name holds a character other than a letter, a digit or '_'";
    }
    return {};
}

/// Characters (code points) of UTF-8 text: every byte that does not continue a sequence.
std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Continuation bytes have the form 10xxxxxx. "é" is C3 A9: C3 masks to C0 and counts, A9
        // masks to 80 and does not, giving 1.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

nlohmann::ordered_json ParameterValueJson(const AnalyticsParameter& p) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, p.value);
}

}  // namespace

StandInAnalytics::StandInAnalytics() {
    if (ServiceFailuresFromEnvironment().analyticsCheckFails)
        m_checkFailure = DependencyStatus::UnavailableOther;
}

void StandInAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The status is fixed when the check is requested, so a later SetCheckFailure affects only
    // later checks. The callback captures no `this` and can outlive the object.
    const DependencyStatus status = m_checkFailure.value_or(DependencyStatus::Available);
    // Answered on the main thread: the game's handler must cope with another thread, but a
    // stand-in that keeps to one makes every run with the same script identical.
    ServiceDispatch::Get().After(m_checkLatency,
                                 [done = std::move(done), status] { done(status); });
}

void StandInAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    m_collectionEnabled = enabled;
}

void StandInAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                                std::string_view parameterValue) {
    Record(name, {AnalyticsParameter{std::string(parameterName), std::string(parameterValue)}});
}

void StandInAnalytics::LogEvent(std::string_view name,
                                const std::vector<AnalyticsParameter>& parameters) {
    Record(name, parameters);
}

void StandInAnalytics::Record(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    // With collection off, events vanish before validation: no warning, no file line, no count.
    if (!m_collectionEnabled) return;
    auto drop = [&](const std::string& why) {
        LogWarning("analytics: event '" + std::string(name) + "' dropped: " + why);
    };
    // One broken rule drops the whole event; nothing is trimmed to fit.
    if (std::string why = NameProblem(name, kMaxNameLength); !why.empty()) return drop(why);
    if (parameters.size() > kMaxParameters) {
        return drop(std::to_string(parameters.size()) + " parameters, more than " +
                    std::to_string(kMaxParameters));
    }
    for (const AnalyticsParameter& p : parameters) {
        if (std::string why = NameProblem(p.name, kMaxNameLength); !why.empty())
            return drop("parameter '" + p.name + "': " + why);
        // Only text values have a length limit: 100 characters pass, 101 drop the event.
        if (const auto* text = std::get_if<std::string>(&p.value);
            text && CharacterCount(*text) > kMaxValueLength) {
            return drop("parameter '" + p.name + "': the value has more than " +
                        std::to_string(kMaxValueLength) + " characters");
        }
    }

    // `parameters` is moved from here on; read `record.parameters` instead.
    AnalyticsEventRecord record{DeviceClock::Format(DeviceClock::Now()), std::string(name),
                                std::move(parameters)};
    nlohmann::ordered_json line;
    line["time"] = record.time;
    line["name"] = record.name;
    // Created explicitly so that an event without parameters still writes an empty object.
    line["parameters"] = nlohmann::ordered_json::object();
    // If a name repeats, the last value wins in the file, while the record in memory keeps both.
    for (const AnalyticsParameter& p : record.parameters)
        line["parameters"][p.name] = ParameterValueJson(p);
    std::string error;
    // A record that cannot be kept is the service failing: the caller hears of it, as it would
    // from the real one.
    if (!AppendJsonLine("analytics.jsonl", line, error))
        throw std::runtime_error("analytics: " + error);
    // Runs after the append, so a throw leaves counts and window untouched, and before the move
    // below, which empties `record`.
    ++m_counts[record.name];
    m_events.push_back(std::move(record));
    // Counts are not reduced here: after 300 events of one name, 256 are kept but CountOf still
    // gives 300.
    if (m_events.size() > kKeptEvents) m_events.pop_front();
}

// Does not consult the collection switch. A refused value leaves the previous one in place.
void StandInAnalytics::SetUserProperty(std::string_view name, std::string_view property) {
    if (std::string why = NameProblem(name, kMaxUserPropertyNameLength); !why.empty()) {
        LogWarning("analytics: user property '" + std::string(name) + "' not set: " + why);
        return;
    }
    if (CharacterCount(property) > kMaxUserPropertyValueLength) {
        LogWarning("analytics: user property '" + std::string(name) +
                   "' not set: the value has more than " +
                   std::to_string(kMaxUserPropertyValueLength) + " characters");
        return;
    }
    // Overwriting in place keeps one entry per name, so UserProperty can stop at its first match.
    for (auto& [key, value] : m_userProperties) {
        if (key == name) {
            value = std::string(property);
            return;
        }
    }
    m_userProperties.emplace_back(std::string(name), std::string(property));
}

std::size_t StandInAnalytics::CountOf(std::string_view name) const {
    // The map's transparent comparator accepts a string_view without building a string, and find()
    // adds no entry for an unknown name.
    const auto it = m_counts.find(name);
    return it == m_counts.end() ? 0 : it->second;
}

std::optional<std::string> StandInAnalytics::UserProperty(std::string_view name) const {
    for (const auto& [key, value] : m_userProperties) {
        if (key == name) return value;
    }
    return std::nullopt;
}

}  // namespace engine
