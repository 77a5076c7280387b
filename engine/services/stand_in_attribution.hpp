#pragma once
/// The attribution stand-in: keeps every revenue report in memory and appends it to
/// `attribution.jsonl` in the save folder, one JSON object a line:
///     {"time":"...","monetizationNetwork":"af_ad_revenue","mediationNetwork":"googleadmob",
///      "mediationNetworkCode":1,"revenue":0.001234,"currency":"USD","parameters":{...}}
/// A report that cannot be written is kept in memory and logged once as a warning: the real
/// service would queue it, not fail the caller.

#include <string>
#include <vector>

#include "engine/services/attribution_service.hpp"

namespace engine {

struct AdRevenueRecord {
    /// Device clock, "yyyy-MM-dd HH:mm:ss".
    std::string time;
    AdRevenueData data;
    AdRevenueParameters parameters;
};

class StandInAttribution : public AttributionService {
  public:
    void LogAdRevenue(const AdRevenueData& data, const AdRevenueParameters& parameters) override;
    const std::vector<AdRevenueRecord>& Reports() const { return m_reports; }

  private:
    std::vector<AdRevenueRecord> m_reports;
    bool m_warned = false;
};

/// The installed attribution service when it is a stand-in, else nullptr.
StandInAttribution* AttributionStandIn();

}  // namespace engine
