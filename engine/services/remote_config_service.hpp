#pragma once
/// The remote configuration service (with its account services) as the game sees it. A binding
/// to a real service can replace the stand-in. Main thread: every `done` runs there, later.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.hpp"

namespace engine {

/// What a completed fetch reports.
struct ConfigResponse {
    enum class Status { Success, Failed };
    Status status = Status::Success;
    /// Where the values came from (the stand-in: the file it served).
    std::string origin;
};

/// The attribute records sent with a fetch; the game sends empty ones.
struct UserAttributes {};
struct AppAttributes {};

class RemoteConfigService {
  public:
    virtual ~RemoteConfigService() = default;
    using Done = std::function<void(bool succeeded)>;

    /// Starts the services. May throw when the request cannot be made.
    virtual void InitializeServices(Done done) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void SignInAnonymously(Done done) = 0;
    /// The configuration package's own connectivity test.
    virtual bool CheckForInternetConnection() const = 0;
    /// Raised once for every fetch that completes, before the fetch's `done`.
    Event<const ConfigResponse&> FetchCompleted;
    /// Fetches the configuration. May throw when the request cannot be made.
    virtual void FetchConfigs(const UserAttributes& user, const AppAttributes& app, Done done) = 0;

    /// Values of the last completed fetch; `def` when the key is absent or not of that kind.
    virtual bool GetBool(std::string_view key, bool def) const = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t def) const = 0;
    virtual float GetFloat(std::string_view key, float def) const = 0;
    virtual std::string GetString(std::string_view key, std::string def) const = 0;
};

/// The service the game talks to: the one installed with SetRemoteConfig, else a built-in
/// stand-in.
RemoteConfigService& RemoteConfig();
/// Installs `service` (the caller keeps ownership); nullptr goes back to the built-in stand-in.
void SetRemoteConfig(RemoteConfigService* service);

}  // namespace engine
