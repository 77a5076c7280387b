#include "engine/services/stand_in_analytics.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/device/data_folder.hpp"
#include "tests/engine/services/services_test_support.hpp"

namespace {

using engine::AnalyticsParameter;

// `analytics` refers to the object inside `services`, so it must stay declared after it. It is the
// same object that is installed for the engine.
class StandInAnalyticsTest : public testing::Test {
  protected:
    services_test::InstalledServices services;
    prefs_test::LogCapture log;
    engine::StandInAnalytics& analytics = services.analytics;
};

// Gives `count` parameters named p0, p1 and so on. Names and values are short and valid, so only
// their number can break a rule.
std::vector<AnalyticsParameter> TextParameters(int count) {
    std::vector<AnalyticsParameter> p;
    for (int i = 0; i < count; ++i) p.push_back({"p" + std::to_string(i), std::string("v")});
    return p;
}

struct NamingCase {
    const char* what;
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    bool accepted;
};

TEST_F(StandInAnalyticsTest, AppliesTheServiceNamingRulesAndDropsABreakingEventWithAWarning) {
    const std::string forty(40, 'a');
    const std::string hundred(100, 'x');
    // 100 characters of two bytes each: the limit counts characters, not bytes.
    std::string hundredWide;
    // The two bytes are one character in UTF-8, so the string is 200 bytes long and a limit
    // checked with size() would refuse it.
    for (int i = 0; i < 100; ++i) hundredWide += "\xC3\xA9";
    // Each limit is tried on both sides: 40 and 41 characters in a name, 25 and 26 parameters, 100
    // and 101 characters in a value. Every refused row breaks a single rule, so a failure points
    // at that rule.
    const NamingCase cases[] = {
        {"plain name", "gameplay_lvl_started_12", TextParameters(1), true},
        {"40 characters", forty, TextParameters(1), true},
        {"41 characters", forty + "b", TextParameters(1), false},
        {"empty name", "", TextParameters(1), false},
        {"starts with a digit", "1st_event", TextParameters(1), false},
        {"starts with an underscore", "_event", TextParameters(1), false},
        {"holds a dash", "daily-reward", TextParameters(1), false},
        {"holds a space", "daily reward", TextParameters(1), false},
        {"25 parameters", "many", TextParameters(25), true},
        {"26 parameters", "many", TextParameters(26), false},
        {"value of 100 characters", "long_value", {{"p", hundred}}, true},
        {"value of 101 characters", "long_value", {{"p", hundred + "y"}}, false},
        {"100 two-byte characters", "wide_value", {{"p", hundredWide}}, true},
        {"parameter name breaks the rule", "bad_param", {{"9lives", std::string("v")}}, false},
        {"numbers are not length-checked",
         "numbers",
         {{"value", 0.25}, {"count", std::int64_t{7}}},
         true},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one service, so the growth is measured, not the total. This works only
        // while the window of kept events is not full, because from then on an accepted event no
        // longer changes the size.
        const std::size_t before = analytics.Events().size();
        // Clears earlier warnings, so the count below belongs to this case alone. A refused event
        // must give exactly one warning and an accepted one none.
        engine::LogSink::Clear();
        analytics.LogEvent(c.name, c.parameters);
        EXPECT_EQ(analytics.Events().size(), before + (c.accepted ? 1 : 0));
        EXPECT_EQ(engine::LogSink::CountContaining("dropped", engine::LogLevel::Warning),
                  c.accepted ? 0u : 1u);
    }
}

TEST_F(StandInAnalyticsTest, WritesOneJsonObjectALineWithTheParametersInTheirOrder) {
    analytics.LogEvent("menu_started", "menu_started", "menu_started");
    analytics.LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                         {"value", 0.0025},
                                         {"currency", std::string("USD")}});
    const auto lines = services_test::Lines(services.folder.Path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // The ordered type keeps the keys as they stand in the file. The plain json type sorts them,
    // which would put "currency" before "value" and hide a wrong order.
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first["name"], "menu_started");
    EXPECT_EQ(first["parameters"],
              nlohmann::ordered_json::parse(R"({"menu_started":"menu_started"})"));
    // The time differs on every run, so only its length is compared: 19 characters.
    EXPECT_EQ(first["time"].get<std::string>().size(), std::string("2026-01-01 00:00:00").size());
    const auto second = nlohmann::ordered_json::parse(lines[1]);
    std::vector<std::string> keys;
    for (const auto& item : second["parameters"].items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "value", "currency"}));
    // The value must be written as a JSON number; get<double>() throws on a text.
    EXPECT_DOUBLE_EQ(second["parameters"]["value"].get<double>(), 0.0025);
    EXPECT_EQ(analytics.CountOf("menu_started"), 1u);
    EXPECT_EQ(analytics.CountOf("ad_impression"), 1u);
}

TEST_F(StandInAnalyticsTest, AnEventThatCannotBeRecordedIsAServiceFailureTheCallerHears) {
    // A save folder that is a file cannot take analytics.jsonl.
    const auto notAFolder = services.folder.Path() / "file";
    std::ofstream(notAFolder) << "x";
    engine::SetDataFolder(notAFolder);
    // The failure reaches the caller as an exception, and the event is not counted, so the counts
    // never run ahead of what was written.
    EXPECT_THROW(analytics.LogEvent("menu_started", "p", "v"), std::runtime_error);
    EXPECT_EQ(analytics.CountOf("menu_started"), 0u);
}

TEST_F(StandInAnalyticsTest, CollectionSwitchedOffDropsEventsSilently) {
    // Unlike an event that breaks a naming rule, one sent while collection is off leaves no
    // warning. Only the second event counts, and nothing sent in between is held back for later.
    analytics.SetAnalyticsCollectionEnabled(false);
    analytics.LogEvent("menu_started", "p", "v");
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("menu_started", "p", "v");
    EXPECT_EQ(analytics.CountOf("menu_started"), 1u);
    EXPECT_TRUE(engine::LogSink::Lines().empty());
}

TEST_F(StandInAnalyticsTest, DependencyCheckAnswersAfterItsLatencyWithTheStatusAskedFor) {
    struct Case {
        std::optional<engine::DependencyStatus> failure;
        engine::DependencyStatus expected;
    };
    for (const Case c : {Case{std::nullopt, engine::DependencyStatus::Available},
                         Case{engine::DependencyStatus::UnavailableMissing,
                              engine::DependencyStatus::UnavailableMissing}}) {
        // Each case gets an engine of its own, so its clock starts at zero and no check is left
        // over from the case before.
        engine::Engine eng;
        analytics.SetCheckFailure(c.failure);
        analytics.SetCheckLatency(0.5f);
        std::optional<engine::DependencyStatus> answer;
        analytics.CheckAndFixDependenciesAsync([&](engine::DependencyStatus s) { answer = s; });
        // The looks fall on both sides of the 0.5 second latency, at 0.45 and 0.55 seconds.
        eng.RunFor(0.45f);
        EXPECT_FALSE(answer);
        eng.RunFor(0.1f);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.expected);
    }
}

TEST_F(StandInAnalyticsTest, TheEnvironmentSwitchMakesTheCheckFail) {
    ::setenv("PLANKFALL_ANALYTICS_FAIL", "1", 1);
    // The variable is read when the object is made: this one sees "1", the next one sees "0", and
    // both keep what they saw after it is unset. A value of "0" counts as switched off, not merely
    // as set.
    engine::StandInAnalytics failing;
    ::setenv("PLANKFALL_ANALYTICS_FAIL", "0", 1);
    engine::StandInAnalytics working;
    ::unsetenv("PLANKFALL_ANALYTICS_FAIL");
    engine::Engine eng;
    std::vector<engine::DependencyStatus> answers;
    failing.CheckAndFixDependenciesAsync([&](engine::DependencyStatus s) { answers.push_back(s); });
    working.CheckAndFixDependenciesAsync([&](engine::DependencyStatus s) { answers.push_back(s); });
    eng.RunFor(1.0f);
    // Both checks have the same latency, and their answers come in the order they were asked for.
    EXPECT_EQ(answers,
              (std::vector<engine::DependencyStatus>{engine::DependencyStatus::UnavailableOther,
                                                     engine::DependencyStatus::Available}));
}

TEST_F(StandInAnalyticsTest, UserPropertiesFollowTheirOwnLimits) {
    analytics.SetUserProperty("league", "gold");
    analytics.SetUserProperty("league", "silver");
    // A name of 25 characters and a value of 37 are both too long. The property is then left
    // unset, not cut short, so reading it gives nothing.
    analytics.SetUserProperty(std::string(25, 'n'), "x");
    analytics.SetUserProperty("long_value", std::string(37, 'v'));
    EXPECT_EQ(analytics.UserProperty("league"), "silver");
    EXPECT_FALSE(analytics.UserProperty(std::string(25, 'n')));
    EXPECT_FALSE(analytics.UserProperty("long_value"));
    // One warning for each refused property; replacing "gold" with "silver" gives none.
    EXPECT_EQ(engine::LogSink::CountContaining("not set", engine::LogLevel::Warning), 2u);
}

}  // namespace

namespace {

TEST_F(StandInAnalyticsTest, KeepsAWindowOfRecentEventsAndCountsEveryOne) {
    // Enough events to fill the window three times over and 7 more. Were the window 4, 19 events
    // would go out, numbered 0 to 18: 15 to 18 are kept, and the 10 even ones, (19 + 1) / 2, are
    // "gameplay_started". The check on the newest name needs the last number to be even, so
    // kKeptEvents must be even.
    const std::size_t sent = engine::StandInAnalytics::kKeptEvents * 3 + 7;
    for (std::size_t i = 0; i < sent; ++i) {
        analytics.LogEvent(i % 2 == 0 ? "gameplay_started" : "lvl_" + std::to_string(i), "p",
                           std::to_string(i));
    }
    ASSERT_EQ(analytics.Events().size(), engine::StandInAnalytics::kKeptEvents);
    // The newest are kept, in order.
    EXPECT_EQ(analytics.Events().back().name, "gameplay_started");
    EXPECT_EQ(std::get<std::string>(analytics.Events().back().parameters[0].value),
              std::to_string(sent - 1));
    EXPECT_EQ(std::get<std::string>(analytics.Events().front().parameters[0].value),
              std::to_string(sent - engine::StandInAnalytics::kKeptEvents));
    // Counts cover the whole run, the dropped ones too.
    EXPECT_EQ(analytics.CountOf("gameplay_started"), (sent + 1) / 2);
    // This event left the window long ago, so its count cannot come from searching the kept
    // events.
    EXPECT_EQ(analytics.CountOf("lvl_1"), 1u);
    EXPECT_EQ(analytics.CountOf("never_sent"), 0u);
}

}  // namespace
