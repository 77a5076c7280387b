#pragma once
/// The data the mediation network hands over with each notification of an ad: which network
/// served it, the unit, the format, the placement and the revenue of a paid impression.

#include <string>

namespace engine {

struct MaxAdInfo {
    std::string AdUnitIdentifier;
    /// "BANNER", "INTER", "REWARDED", "MREC", "APPOPEN"...
    std::string AdFormat;
    std::string NetworkName;
    std::string Placement;
    /// US dollars.
    double Revenue = 0;
};

}  // namespace engine
