#pragma once
/// The remote configuration stand-in. Its "server" is a JSON file holding one object of keys and
/// values: the file named by `--remote-config`, else `content/remote_config.json`. A fetch answers
/// after a latency of real time and fails when the device reports no connection, when the file
/// cannot be read, when it is not a JSON object (reported once per file, with its path), or when
/// fetch failures are switched on (PLANKFALL_FETCH_FAIL). Signing in needs a connection.
///
/// Typed reads follow the service's loose typing: a bool reads from true/false, a number (non-zero
/// is true) or the text "true"/"false"; an int from a whole number in range or a text holding one;
/// a float from any number or a text holding one; a text from a text, or the JSON of any other
/// value.

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/remote_config_service.hpp"

namespace engine {

class StandInRemoteConfig : public RemoteConfigService {
  public:
    /// Serves `file`, or when empty the file the command line names (read at each fetch).
    explicit StandInRemoteConfig(std::filesystem::path file = {});

    void InitializeServices(Done done) override;
    bool IsSignedIn() const override { return m_signedIn; }
    void SignInAnonymously(Done done) override;
    bool CheckForInternetConnection() const override;
    void FetchConfigs(const UserAttributes& user, const AppAttributes& app, Done done) override;

    bool GetBool(std::string_view key, bool def) const override;
    std::int32_t GetInt(std::string_view key, std::int32_t def) const override;
    float GetFloat(std::string_view key, float def) const override;
    std::string GetString(std::string_view key, std::string def) const override;

    /// The file a fetch reads now.
    std::filesystem::path ConfigFile() const;
    void SetFetchFails(bool fails) { m_fetchFails = fails; }
    /// Real seconds until an operation answers (0.1 by default).
    void SetLatency(float seconds) { m_latency = seconds; }
    int FetchCount() const { return m_fetchCount; }
    int CompletedFetchCount() const { return m_completedFetches; }

  private:
    /// Reads the server's values; nullopt when the fetch must fail.
    std::optional<nlohmann::json> ReadServer();
    const nlohmann::json* Value(std::string_view key) const;

    /// Answers still on their way check it, so a stand-in may go before the engine does.
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
    std::filesystem::path m_file;
    nlohmann::json m_fetched = nlohmann::json::object();
    std::set<std::string> m_reported;
    float m_latency = 0.1f;
    bool m_signedIn = false;
    bool m_fetchFails = false;
    int m_fetchCount = 0;
    int m_completedFetches = 0;
};

/// The installed remote configuration service when it is a stand-in, else nullptr.
StandInRemoteConfig* RemoteConfigStandIn();

}  // namespace engine
