/*
 * Checks that an ad revenue report is kept in memory and also written as a JSON line to the save
 * folder, and that a failed write loses only the line. LogAdRevenue does both within the call, so
 * no engine is needed.
 */
#include "engine/services/stand_in_attribution.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/engine/services/services_test_support.hpp"

namespace {

TEST(StandInAttribution, WritesEachReportAsOneLineWithItsParametersInOrder) {
    services_test::InstalledServices services;
    engine::AdRevenueData data{"af_ad_revenue", engine::MediationNetwork::GoogleAdMob, "USD", 0.5};
    services.attribution.LogAdRevenue(
        data, {{"ad_unit", "unit-1"}, {"ad_type", "AdValue"}, {"ecpm_payload", "500000"}});
    const auto lines = services_test::Lines(services.folder.Path() / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    const auto line = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(line["monetizationNetwork"], "af_ad_revenue");
    // The mediation network is written as its number, so that number must not change when the enum
    // does.
    EXPECT_EQ(line["mediationNetworkCode"], 1);
    EXPECT_EQ(line["currency"], "USD");
    EXPECT_DOUBLE_EQ(line["revenue"].get<double>(), 0.5);
    std::vector<std::string> keys;
    for (const auto& item : line["parameters"].items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_unit", "ad_type", "ecpm_payload"}));
    ASSERT_EQ(services.attribution.Reports().size(), 1u);
}

TEST(StandInAttribution, AnUnwritableFileKeepsReportsInMemoryAndWarnsOnce) {
    services_test::InstalledServices services;
    prefs_test::LogCapture log;
    const auto notAFolder = services.folder.Path() / "file";
    std::ofstream(notAFolder) << "x";
    // A file stands where the folder should be, so both writes below fail. Analytics throws in
    // this case; here the caller hears nothing and the reports stay readable.
    engine::SetDataFolder(notAFolder);
    engine::AdRevenueData data{"af_ad_revenue", engine::MediationNetwork::ApplovinMax, "USD", 0.1};
    services.attribution.LogAdRevenue(data, {});
    services.attribution.LogAdRevenue(data, {});
    EXPECT_EQ(services.attribution.Reports().size(), 2u);
    // Two failed writes, one warning: repeats are kept out of the log.
    EXPECT_EQ(engine::LogSink::CountContaining("attribution:", engine::LogLevel::Warning), 1u);
}

}  // namespace
