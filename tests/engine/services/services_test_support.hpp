#pragma once
// Shared by the service and ads tests: fresh stand-ins installed for one test, a save folder of
// the test's own, and the device's answers (reachability, memory) back to normal afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device/data_folder.hpp"
#include "engine/device/reachability.hpp"
#include "engine/device/system_memory.hpp"
#include "engine/services/stand_in_analytics.hpp"
#include "engine/services/stand_in_attribution.hpp"
#include "engine/services/stand_in_messaging.hpp"
#include "engine/services/stand_in_remote_config.hpp"
#include "tests/engine/prefs/prefs_test_support.hpp"

namespace services_test {

/// Declare it before the test's engine, so that the engine (and the routines waiting on the
/// services) goes first.
class InstalledServices {
  public:
    InstalledServices() : remoteConfig(folder.Path() / "server.json") {
        engine::SetDataFolder(folder.Path());
        engine::SetAnalytics(&analytics);
        engine::SetAttribution(&attribution);
        engine::SetMessaging(&messaging);
        engine::SetRemoteConfig(&remoteConfig);
        // Whatever the developer's environment asks for, a test starts with working services.
        analytics.SetCheckFailure(std::nullopt);
        remoteConfig.SetFetchFails(false);
        engine::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    ~InstalledServices() {
        engine::SetAnalytics(nullptr);
        engine::SetAttribution(nullptr);
        engine::SetMessaging(nullptr);
        engine::SetRemoteConfig(nullptr);
        engine::SetDataFolder({});
        engine::SetInternetReachability(std::nullopt);
        engine::SetSystemMemorySize(std::nullopt);
    }
    InstalledServices(const InstalledServices&) = delete;
    InstalledServices& operator=(const InstalledServices&) = delete;

    /// Writes the remote configuration "server" file.
    void Serve(const std::string& json) {
        std::ofstream(folder.Path() / "server.json", std::ios::trunc) << json;
    }
    static void SetOnline(bool online) {
        engine::SetInternetReachability(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
    }

    prefs_test::TempFolder folder;
    engine::StandInAnalytics analytics;
    engine::StandInAttribution attribution;
    engine::StandInMessaging messaging;
    engine::StandInRemoteConfig remoteConfig;
};

/// Every line of a file.
inline std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace services_test
