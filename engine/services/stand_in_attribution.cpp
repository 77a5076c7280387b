/*
 * Turns each revenue report into a timestamped record, tries to append it to the log file as one
 * JSON line, and keeps it in memory whether or not the write worked.
 */
#include "engine/services/stand_in_attribution.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/services/jsonl_file.hpp"

namespace engine {

void StandInAttribution::LogAdRevenue(const AdRevenueData& data,
                                      const AdRevenueParameters& parameters) {
    // The record's time string also goes into the JSON line, so the copy in memory and the one on
    // disk show the same moment.
    AdRevenueRecord record{DeviceClock::Format(DeviceClock::Now()), data, parameters};
    nlohmann::ordered_json line;
    line["time"] = record.time;
    line["monetizationNetwork"] = data.monetizationNetwork;
    line["mediationNetwork"] = MediationNetworkName(data.mediationNetwork);
    line["mediationNetworkCode"] = static_cast<int>(data.mediationNetwork);
    line["revenue"] = data.eventRevenue;
    line["currency"] = data.currencyIso4217Code;
    line["parameters"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) line["parameters"][key] = value;
    std::string error;
    // The append is tried on every call, so a later report can still reach the file after an
    // earlier failure; m_warned silences only the log.
    if (!AppendJsonLine("attribution.jsonl", line, error) && !m_warned) {
        m_warned = true;
        LogWarning("attribution: " + error + "; reports are kept in memory only");
    }
    m_reports.push_back(std::move(record));
}

}  // namespace engine
