#pragma once
// The remote configuration switches and numbers that steer the ad policy and the update notice.
// At creation the manager loads the values stored by the last completed fetch, signs in to the
// service, fetches, and takes over every value of each completed fetch (storing them again).
// Every other part of the game reads them through the four lookups, which never ask the service.
//
// Phases: the scene's table (until LoadAndFetch's first step), the stored values (until a fetch
// completes; the whole run when offline), the fetched values (isInitialized).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/services/remote_config_service.hpp"
#include "game/ads/remote_config_variable.hpp"

namespace game {

class RemoteConfigManager : public engine::Component {
  public:
    /// The one manager (of the current engine); test it for presence before a lookup.
    static engine::Ref<RemoteConfigManager>& Instance();

    /// A fetch has completed and its values are applied; never goes back to false.
    bool isInitialized = false;
    /// Scene data: one entry per identifier; its values are the defaults until the first fetch
    /// ever completes.
    std::vector<RemoteConfigVariable> remoteConfigVariables;
    /// Sent, empty, with every fetch.
    engine::UserAttributes userAttributes;
    engine::AppAttributes appAttributes;

    /// Registers the first manager (surviving scene loads) and runs LoadAndFetch; a later one
    /// destroys its own scene object.
    void Awake() override;

    /// The entry's field of that kind, whatever its type says. An identifier the table lacks
    /// gives false / 0 / 0 / "" and one warning per identifier.
    bool GetRemoteConfigBoolValue(AD_Placeholders id) const;
    std::int32_t GetRemoteConfigIntegerValue(AD_Placeholders id) const;
    float GetRemoteConfigFloatValue(AD_Placeholders id) const;
    std::string GetRemoteConfigStringValue(AD_Placeholders id) const;

    /// Loads the stored values at once, then (as a routine on this manager) initialises the
    /// service and signs in when there is a connection, subscribes ApplyRemoteConfig to the
    /// fetch-completed notification (one more subscription per run) and fetches. A failing step
    /// ends the run quietly. Returns the routine's id (0 when it could not start).
    engine::RoutineId LoadAndFetch();
    /// Runs LoadAndFetch while no fetch has completed.
    void InitializeAfterInternet();
    /// Handler of the fetch-completed notification: takes every entry's value from the fetched
    /// configuration (a key it lacks gives false / 0 / 0 / ""), stores them, logs
    /// "RemoteConfigInIt".
    void ApplyRemoteConfig(const engine::ConfigResponse& response);

    static int ConvertBoolToInteger(bool value) { return value ? 1 : 0; }
    static bool ConvertIntegerToBool(int value) { return value != 0; }

  private:
    engine::Routine LoadAndFetchRoutine();
    void LoadStoredValues();
    const RemoteConfigVariable* Find(AD_Placeholders id, RemoteConfigVariableType asked) const;

    mutable std::set<AD_Placeholders> m_warnedMissing;
};

}  // namespace game
