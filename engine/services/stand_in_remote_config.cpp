/*
 * Plays a configuration server out of a local JSON file. A fetch waits out the latency, reads and
 * checks the file, and on success replaces the whole value set, raises FetchCompleted and calls
 * back. The typed getters read only that fetched set, so they return the caller's defaults until a
 * fetch has succeeded, and a failed fetch leaves the earlier values in place.
 */
#include "engine/services/stand_in_remote_config.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/content/content_folder.hpp"
#include "engine/content/json_file.hpp"
#include "engine/core/command_line.hpp"
#include "engine/core/log.hpp"
#include "engine/device/reachability.hpp"
#include "engine/services/service_dispatch.hpp"
#include "engine/services/service_failures.hpp"

namespace engine {
namespace {

bool Online() {
    return InternetReachability() != NetworkReachability::NotReachable;
}

// The whole text must be a number: "12" gives 12, while "12px" stops before the end and gives
// nothing. from_chars ignores the locale and accepts no leading space or plus sign.
std::optional<double> NumberFromText(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

StandInRemoteConfig::StandInRemoteConfig(std::filesystem::path file)
    : m_file(std::move(file)), m_fetchFails(ServiceFailuresFromEnvironment().fetchFails) {}

// Worked out anew on each call, with the constructor's file taking precedence over the command
// line and the content folder.
std::filesystem::path StandInRemoteConfig::ConfigFile() const {
    if (!m_file.empty()) return m_file;
    if (!Options().remoteConfig.empty()) return Options().remoteConfig;
    return ContentFolder() / "remote_config.json";
}

void StandInRemoteConfig::InitializeServices(Done done) {
    ServiceDispatch::Get().After(m_latency, [done = std::move(done)] { done(true); });
}

void StandInRemoteConfig::SignInAnonymously(Done done) {
    std::weak_ptr<bool> life = m_life;
    ServiceDispatch::Get().After(m_latency, [this, life, done = std::move(done)] {
        if (life.expired()) return;
        // The connection counts at the moment of the answer. A failed attempt does not undo an
        // earlier sign-in.
        const bool ok = Online();
        if (ok) m_signedIn = true;
        done(ok);
    });
}

bool StandInRemoteConfig::CheckForInternetConnection() const {
    return Online();
}

void StandInRemoteConfig::FetchConfigs(const UserAttributes&, const AppAttributes&, Done done) {
    // Counts every request, including those that fail; m_completedFetches counts only the
    // successes.
    ++m_fetchCount;
    std::weak_ptr<bool> life = m_life;
    ServiceDispatch::Get().After(m_latency, [this, life, done = std::move(done)] {
        if (life.expired()) return;
        // The request reaches the "server" now, so the connection counts at this moment.
        std::optional<nlohmann::json> values = ReadServer();
        if (!values) {
            done(false);
            return;
        }
        // The values and the counter are updated before the event, so subscribers already read the
        // new configuration, and done runs after them.
        m_fetched = std::move(*values);
        ++m_completedFetches;
        FetchCompleted.Raise(
            ConfigResponse{ConfigResponse::Status::Success, ConfigFile().string()});
        done(true);
    });
}

std::optional<nlohmann::json> StandInRemoteConfig::ReadServer() {
    // A switched-on failure or a lost connection fails the fetch without an error in the log; only
    // faults of the file are reported.
    if (m_fetchFails || !Online()) return std::nullopt;
    const std::filesystem::path path = ConfigFile();
    auto reportOnce = [&](const std::string& text) {
        // insert yields true only the first time a path is added, so each path logs one error in
        // the life of this object. A different fault found later in the same file stays silent,
        // even after a good fetch in between.
        if (m_reported.insert(path.string()).second) LogError(text);
    };
    std::string error;
    const std::optional<std::string> bytes = ReadContentFile(path, error);
    if (!bytes) {
        reportOnce("remote configuration: cannot read the served file, " + error +
                   "; fetches fail");
        return std::nullopt;
    }
    std::optional<nlohmann::json> parsed = ParseJsonText(*bytes, path.string(), error);
    if (!parsed) {
        reportOnce("remote configuration: " + error + "; fetches fail until it is fixed");
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        reportOnce("remote configuration: '" + path.string() +
                   "' must hold one object of keys and values; fetches fail until it is fixed");
        return std::nullopt;
    }
    return std::move(*parsed);
}

// The pointer leads into m_fetched and is valid only until the next successful fetch replaces it,
// so the getters use it at once and return copies.
const nlohmann::json* StandInRemoteConfig::Value(std::string_view key) const {
    auto it = m_fetched.find(key);
    return it == m_fetched.end() ? nullptr : &*it;
}

bool StandInRemoteConfig::GetBool(std::string_view key, bool def) const {
    const nlohmann::json* v = Value(key);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0.0;
    if (v->is_string()) {
        const std::string& t = v->get_ref<const std::string&>();
        if (t == "true" || t == "True") return true;
        if (t == "false" || t == "False") return false;
    }
    // Other texts such as "1" or "TRUE", as well as null, arrays and objects, end up here.
    return def;
}

std::int32_t StandInRemoteConfig::GetInt(std::string_view key, std::int32_t def) const {
    const nlohmann::json* v = Value(key);
    if (!v) return def;
    std::optional<double> number;
    if (v->is_number()) number = v->get<double>();
    if (v->is_string()) number = NumberFromText(v->get_ref<const std::string&>());
    // 3.0 reads as 3, while 3.5 differs from its truncated value and gives the default. NaN
    // differs even from itself, and infinity fails the range test. The range must be checked
    // before the cast, because converting an out-of-range double to an integer is undefined.
    if (!number || std::trunc(*number) != *number ||
        *number < std::numeric_limits<std::int32_t>::min() ||
        *number > std::numeric_limits<std::int32_t>::max())
        return def;
    return static_cast<std::int32_t>(*number);
}

float StandInRemoteConfig::GetFloat(std::string_view key, float def) const {
    const nlohmann::json* v = Value(key);
    if (!v) return def;
    // A value beyond the float range is no float at all, as a fraction is no int.
    if (v->is_number()) return JsonFloat(*v).value_or(def);
    if (v->is_string()) {
        // The parsed number is wrapped as JSON so that texts go through the same JsonFloat check
        // as plain numbers.
        if (auto n = NumberFromText(v->get_ref<const std::string&>()))
            return JsonFloat(nlohmann::json(*n)).value_or(def);
    }
    return def;
}

std::string StandInRemoteConfig::GetString(std::string_view key, std::string def) const {
    const nlohmann::json* v = Value(key);
    // An explicit null counts as a missing key; without this test dump would return the text
    // "null".
    if (!v || v->is_null()) return def;
    if (v->is_string()) return v->get<std::string>();
    // Other values come back as their JSON text: 5 as "5", true as "true".
    return v->dump();
}

}  // namespace engine
