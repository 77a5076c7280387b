#pragma once
/// Network reachability as the device reports it. The program has no real network to watch: it
/// reports a local area network unless started with `--offline`, and tests can set the answer.

#include <optional>
#include <string_view>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

/// What the device reports now: the value set by SetInternetReachability, else `NotReachable`
/// with `--offline` and `ReachableViaLocalAreaNetwork` without.
NetworkReachability InternetReachability();
/// Fixes the answer (tests, scripts); nullopt goes back to following `--offline`.
void SetInternetReachability(std::optional<NetworkReachability> reachability);

std::string_view NetworkReachabilityName(NetworkReachability reachability);

}  // namespace engine
