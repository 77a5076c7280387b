#pragma once
/// The install-attribution service as the game sees it: one operation, reporting the revenue of
/// a paid ad impression. A binding to a real service can replace the stand-in.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The mediation platform that served the ad, by the attribution service's own codes.
enum class MediationNetwork {
    GoogleAdMob = 1,
    ApplovinMax = 3,
};
std::string_view MediationNetworkName(MediationNetwork network);

struct AdRevenueData {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::GoogleAdMob;
    std::string currencyIso4217Code;
    /// In units of the currency.
    double eventRevenue = 0;
};

/// Extra text parameters of a report, in the order they were added.
using AdRevenueParameters = std::vector<std::pair<std::string, std::string>>;

class AttributionService {
  public:
    virtual ~AttributionService() = default;
    /// Fire and forget; main thread.
    virtual void LogAdRevenue(const AdRevenueData& data, const AdRevenueParameters& parameters) = 0;
};

/// The service the game talks to: the one installed with SetAttribution, else a built-in
/// stand-in.
AttributionService& Attribution();
/// Installs `service` (the caller keeps ownership); nullptr goes back to the built-in stand-in.
void SetAttribution(AttributionService* service);

}  // namespace engine
