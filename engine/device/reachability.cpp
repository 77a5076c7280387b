/*
 * Answers reachability queries from a stored override when one is set, and from the command line's
 * offline option otherwise.
 */
#include "engine/device/reachability.hpp"

#include "engine/core/command_line.hpp"
#include "engine/core/enum_names.hpp"

namespace engine {
namespace {
// The function-local static is built on first use and starts empty, so the options decide until a
// value is set.
std::optional<NetworkReachability>& Override() {
    static std::optional<NetworkReachability> value;
    return value;
}
}  // namespace

NetworkReachability InternetReachability() {
    if (Override()) return *Override();
    // The options are read on each call, so clearing the override takes effect at once.
    return Options().offline ? NetworkReachability::NotReachable
                             : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void SetInternetReachability(std::optional<NetworkReachability> reachability) {
    Override() = reachability;
}

constexpr auto kNetworkReachabilityNames = engine::MakeEnumNames<NetworkReachability>(
    {{NetworkReachability::NotReachable, "NotReachable"},
     {NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
     {NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"}},
    "NotReachable");
// Checked at compile time, so a table without this value's name fails the build.
static_assert(kNetworkReachabilityNames.Covers(NetworkReachability::ReachableViaLocalAreaNetwork),
              "every value needs its name");

std::string_view NetworkReachabilityName(NetworkReachability reachability) {
    return kNetworkReachabilityNames.Name(reachability);
}

}  // namespace engine
