#include "engine/services/stand_in_remote_config.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/command_line.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "tests/engine/services/services_test_support.hpp"

namespace {

// `config` refers to the object inside `services` and must stay declared after it. A test that
// needs an instance with no earlier fetches makes its own.
class StandInRemoteConfigTest : public testing::Test {
  protected:
    /// Fetches once and runs the frames its answer needs; the fetch's outcome.
    std::optional<bool> Fetch() {
        // Stays empty if no answer comes in time. Comparing the result with true or false then
        // fails either way, so a late answer is not taken for a failed fetch.
        std::optional<bool> outcome;
        config.FetchConfigs({}, {}, [&](bool ok) { outcome = ok; });
        eng.RunFor(0.2f);
        return outcome;
    }
    services_test::InstalledServices services;
    prefs_test::LogCapture log;
    engine::StandInRemoteConfig& config = services.remoteConfig;
    engine::Engine eng;
};

TEST_F(StandInRemoteConfigTest, AFetchServesTheFileAndRaisesTheNotificationBeforeItsAnswer) {
    services.Serve(R"({"hideAllAds": true, "interstitialCapTime": 45})");
    std::string order;
    // The notification comes before the answer, so listeners have heard of the new values by the
    // time the caller goes on. `order` records which came first.
    config.FetchCompleted.Subscribe([&](const engine::ConfigResponse& r) {
        order += "notified;";
        EXPECT_EQ(r.status, engine::ConfigResponse::Status::Success);
        EXPECT_EQ(r.origin, (services.folder.Path() / "server.json").string());
    });
    std::optional<bool> outcome;
    config.FetchConfigs({}, {}, [&](bool ok) {
        order += "answered;";
        outcome = ok;
    });
    EXPECT_FALSE(config.GetBool("hideAllAds", false)) << "nothing fetched yet";
    // The looks come at 0.05 and 0.15 seconds, so the latency must lie between the two.
    eng.RunFor(0.05f);
    EXPECT_FALSE(outcome) << "the answer takes its latency";
    eng.RunFor(0.1f);
    EXPECT_EQ(outcome, true);
    EXPECT_EQ(order, "notified;answered;");
    EXPECT_TRUE(config.GetBool("hideAllAds", false));
    EXPECT_EQ(config.GetInt("interstitialCapTime", 0), 45);
    EXPECT_EQ(config.GetInt("adsShowAfterLevels", -1), -1) << "an absent key gives the default";
}

TEST_F(StandInRemoteConfigTest, FetchFailsOfflineOnAnUnreadableFileAndWhenSwitchedToFail) {
    struct Case {
        const char* what;
        bool online;
        bool fetchFails;
        std::optional<std::string> file;  // nullopt: no file at all
        const char* errorFragment;        // one error line containing this, or none
    };
    // Being offline or switched to fail is an ordinary outcome and logs no error, while a bad file
    // logs one. 1e400 is valid JSON but beyond what a double can hold, about 1.8e308, and the
    // message says where it stands. The 100,000 brackets must be refused by the depth limit, since
    // reading them by recursion could exhaust the stack.
    const Case cases[] = {
        {"online with a good file", true, false, R"({"a": 1})", nullptr},
        {"offline", false, false, R"({"a": 1})", nullptr},
        {"switched to fail", true, true, R"({"a": 1})", nullptr},
        {"no file", true, false, std::nullopt, "cannot read"},
        {"not JSON", true, false, R"({"a": )", "is not valid JSON"},
        {"not an object", true, false, R"([1, 2])", "must hold one object"},
        {"a number too large", true, false, R"({"a": 1, "b": [1e400]})",
         "entry \"b[0]\": the number 1e400 is too large"},
        {"brackets nested without end", true, false,
         "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "brackets nest deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogSink::Clear();
        std::filesystem::remove(services.folder.Path() / "server.json");
        if (c.file) services.Serve(*c.file);
        services_test::InstalledServices::SetOnline(c.online);
        // A new instance for each case: values and the memory of errors already reported would
        // otherwise carry over from the case before.
        engine::StandInRemoteConfig fresh(services.folder.Path() / "server.json");
        fresh.SetFetchFails(c.fetchFails);
        int notified = 0;
        fresh.FetchCompleted.Subscribe([&](const engine::ConfigResponse&) { ++notified; });
        std::optional<bool> first, second;
        fresh.FetchConfigs({}, {}, [&](bool ok) { first = ok; });
        // Asked for before the first has answered. Neither fetch replaces the other: both
        // callbacks are called, and a good file gives two notifications.
        fresh.FetchConfigs({}, {}, [&](bool ok) { second = ok; });
        eng.RunFor(0.2f);
        // Only the first row meets every condition.
        const bool expectOk = c.online && !c.fetchFails && c.file && !c.errorFragment;
        EXPECT_EQ(first, expectOk);
        EXPECT_EQ(second, expectOk);
        EXPECT_EQ(notified, expectOk ? 2 : 0);
        const auto errors = prefs_test::LogCapture::Errors();
        if (c.errorFragment) {
            // Reported once, with the path, however many fetches fail on it.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.errorFragment), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find((services.folder.Path() / "server.json").string()),
                      std::string::npos);
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
}

TEST_F(StandInRemoteConfigTest, AFailedFetchKeepsTheValuesOfTheLastCompletedOne) {
    services.Serve(R"({"interstitialCapTime": 45})");
    ASSERT_EQ(Fetch(), true);
    // The text breaks off after the colon. The fetch fails, and the old 45 stays because values
    // are replaced only after the whole file has been read successfully.
    services.Serve(R"({"interstitialCapTime": )");
    EXPECT_EQ(Fetch(), false);
    EXPECT_EQ(config.GetInt("interstitialCapTime", 0), 45);
}

TEST_F(StandInRemoteConfigTest, TypedReadsFollowTheServiceLooseTyping) {
    services.Serve(R"({
        "boolTrue": true, "boolNumber": 5, "boolZero": 0, "boolText": "true", "boolJunk": "yes",
        "int": 30, "intWhole": 30.0, "intFraction": 2.5, "intText": "12", "intHuge": 3000000000,
        "float": 0.25, "floatText": "1.5", "floatJunk": "fast",
        "text": "hello", "textNumber": 7, "textNull": null
    })");
    // A getter converts where the value fits its type and otherwise gives the caller's default.
    // 30.0 reads as 30, but 2.5 is not rounded, and 3000000000 is above the largest 32-bit int,
    // 2147483647, so both give -1.
    ASSERT_EQ(Fetch(), true);
    EXPECT_TRUE(config.GetBool("boolTrue", false));
    EXPECT_TRUE(config.GetBool("boolNumber", false));
    // The default is true here, so the false can only come from the stored 0.
    EXPECT_FALSE(config.GetBool("boolZero", true));
    EXPECT_TRUE(config.GetBool("boolText", false));
    EXPECT_TRUE(config.GetBool("boolJunk", true)) << "unreadable: the default";
    // The same entry with the other default: the answer follows the default, so "yes" itself
    // carries no meaning.
    EXPECT_FALSE(config.GetBool("boolJunk", false));
    EXPECT_EQ(config.GetInt("int", 0), 30);
    EXPECT_EQ(config.GetInt("intWhole", 0), 30);
    EXPECT_EQ(config.GetInt("intFraction", -1), -1);
    EXPECT_EQ(config.GetInt("intText", 0), 12);
    EXPECT_EQ(config.GetInt("intHuge", -1), -1);
    EXPECT_FLOAT_EQ(config.GetFloat("float", 0), 0.25f);
    EXPECT_FLOAT_EQ(config.GetFloat("floatText", 0), 1.5f);
    EXPECT_FLOAT_EQ(config.GetFloat("floatJunk", 9), 9.0f);
    EXPECT_EQ(config.GetString("text", ""), "hello");
    EXPECT_EQ(config.GetString("textNumber", ""), "7");
    // A null counts as an absent entry, not as an empty text or the word "null".
    EXPECT_EQ(config.GetString("textNull", "d"), "d");
}

TEST_F(StandInRemoteConfigTest, SignInNeedsAConnection) {
    services_test::InstalledServices::SetOnline(false);
    std::optional<bool> offline;
    // The sign-in does answer when offline, with false, so a caller waiting for it is not left
    // hanging.
    config.SignInAnonymously([&](bool ok) { offline = ok; });
    eng.RunFor(0.2f);
    EXPECT_EQ(offline, false);
    EXPECT_FALSE(config.IsSignedIn());
    EXPECT_FALSE(config.CheckForInternetConnection());
    services_test::InstalledServices::SetOnline(true);
    std::optional<bool> online;
    config.SignInAnonymously([&](bool ok) { online = ok; });
    eng.RunFor(0.2f);
    EXPECT_EQ(online, true);
    EXPECT_TRUE(config.IsSignedIn());
}

TEST(StandInRemoteConfigFile, ServesTheCommandLineFileElseTheContentFolders) {
    const engine::AppOptions saved = engine::Options();
    // Made without a path, so the file is looked up on each call to ConfigFile. That is why this
    // one object can give three different answers as the environment and the options change.
    engine::StandInRemoteConfig config;
    EXPECT_EQ(config.ConfigFile().filename(), "remote_config.json");
    EXPECT_EQ(config.ConfigFile().parent_path(), std::filesystem::path(PLANKFALL_TEST_CONTENT_DIR));
    {
        // The content folder named for the game is the one served from, too.
        prefs_test::TempFolder elsewhere;
        ::setenv("PLANKFALL_CONTENT_DIR", elsewhere.Path().c_str(), 1);
        EXPECT_EQ(config.ConfigFile(), elsewhere.Path() / "remote_config.json");
        ::unsetenv("PLANKFALL_CONTENT_DIR");
    }
    engine::AppOptions withFile = saved;
    withFile.remoteConfig = "/tmp/elsewhere.json";
    // The command line's file is taken whole, whatever the content folder is. The saved options go
    // back at the end, because later tests in the process read the same ones.
    engine::SetOptions(withFile);
    EXPECT_EQ(config.ConfigFile(), "/tmp/elsewhere.json");
    engine::SetOptions(saved);
}

TEST(DeviceReachability, FollowsTheOfflineFlagUnlessSet) {
    const engine::AppOptions saved = engine::Options();
    engine::AppOptions offline = saved;
    offline.offline = true;
    engine::SetOptions(offline);
    EXPECT_EQ(engine::InternetReachability(), engine::NetworkReachability::NotReachable);
    // A value set by hand beats the offline flag, which is still on here.
    engine::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(engine::InternetReachability(),
              engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // Clearing the override hands the answer back to the flag. The last check expects a
    // connection, so it needs the saved options not to be offline.
    engine::SetInternetReachability(std::nullopt);
    engine::SetOptions(saved);
    EXPECT_EQ(engine::InternetReachability(),
              engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(DeviceMemory, ReportsTheMachineUnlessSet) {
    EXPECT_GT(engine::SystemMemorySize(), 0);
    engine::SetSystemMemorySize(2560);
    EXPECT_EQ(engine::SystemMemorySize(), 2560);
    // Back to the machine's own figure. The check after it holds on any machine that does not
    // itself report 2560.
    engine::SetSystemMemorySize(std::nullopt);
    EXPECT_NE(engine::SystemMemorySize(), 2560);
}

}  // namespace
