#include "engine/device/reachability.hpp"

#include "engine/core/command_line.hpp"

namespace engine {
namespace {
std::optional<NetworkReachability>& Override() {
    static std::optional<NetworkReachability> value;
    return value;
}
}  // namespace

NetworkReachability InternetReachability() {
    if (Override()) return *Override();
    return Options().offline ? NetworkReachability::NotReachable
                             : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void SetInternetReachability(std::optional<NetworkReachability> reachability) {
    Override() = reachability;
}

std::string_view NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

}  // namespace engine
