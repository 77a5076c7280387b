#include "engine/services/stand_in_ad_network.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/services/service_dispatch.hpp"
#include "tests/engine/core/program_run.hpp"
#include "tests/engine/services/services_test_support.hpp"

namespace {

using engine::AdFormat;
using engine::AdNotification;
using Kind = engine::AdNotificationKind;

TEST(AdNetworkSettings, BadEntriesNameThemselvesAndGoodOnesOverrideTheDefaults) {
    // The error is only a fragment to be found in the message, so the wording around it may change
    // freely.
    struct Case {
        const char* json;
        const char* error;
    };
    // The cases cover wrong types, values out of range and unknown names at each depth. "fillrate"
    // differs from the real key only in case, so names must match exactly.
    const Case cases[] = {
        {R"([])", "must hold one object"},
        {R"({"admob": {"banner": {"fillRate": 1.5}}})", "admob.banner.fillRate: 1.5 is outside 0 to 1"},
        {R"({"max": {"rewarded": {"fillrate": 1}}})", "max.rewarded.fillrate: unknown entry"},
        {R"({"max": {"video": {}}})", "max.video: unknown entry"},
        {R"({"max": {"interstitial": {"loadLatency": "1"}}})", "max.interstitial.loadLatency: must be a number"},
        {R"({"admob": {"app_open": {"displayFails": 1}}})", "admob.app_open.displayFails: must be true or false"},
        {R"({"admob": {"mrec": {"revenueMicros": -5}}})", "admob.mrec.revenueMicros: must be a whole number"},
        {R"({"screen": {"videoSeconds": 0}})", "screen.videoSeconds: 0 is outside"},
        {R"({"screen": {"closeAfter": 3}})", "screen.closeAfter: unknown entry"},
        {R"({"servers": {}})", "servers: unknown entry"},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so whatever a rejected document leaves behind cannot
        // affect the next one.
        engine::AdNetworkSettings s;
        const std::string error = engine::ParseAdNetworkSettings(nlohmann::json::parse(c.json), s);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
    }
    engine::AdNetworkSettings s;
    // An empty string means success. The assertion stops the test here because the values below
    // mean nothing after a failed parse.
    ASSERT_EQ(engine::ParseAdNetworkSettings(
                  nlohmann::json::parse(R"({"screen": {"videoSeconds": 3},
                      "max": {"servingNetwork": "X", "rewarded": {"fillRate": 0, "revenueMicros": 7}}})"),
                  s),
              "");
    EXPECT_EQ(s.screen.videoSeconds, 3);
    EXPECT_EQ(s.max.servingNetwork, "X");
    EXPECT_EQ(s.max.Of(AdFormat::Rewarded).fillRate, 0);
    EXPECT_EQ(s.max.Of(AdFormat::Rewarded).revenueMicros, 7);
    EXPECT_EQ(s.max.Of(AdFormat::Interstitial).fillRate, 1) << "absent entries keep defaults";

    engine::AdNetworkSettings shipped;
    // Only checks that the game's own settings file is accepted; its values can be tuned without
    // touching this test.
    EXPECT_EQ(engine::LoadAdNetworkSettings(
                  std::filesystem::path(PLANKFALL_TEST_CONTENT_DIR) / "ad_network.json", shipped),
              "");
}

// Records every format's notifications in one list, in the order they arrive. It does not start
// the network: each test calls Initialize itself, which lets one of them ask for a load first.
class StandInAdNetworkTest : public testing::Test {
  public:
    void SetUp() override {
        // Both failure switches are set explicitly, so a test does not depend on the state the
        // network was constructed with.
        net.SetLoadsFail(false);
        net.SetDisplaysFail(false);
        for (int i = 0; i < engine::kAdFormatCount; ++i) {
            net.SetListener(static_cast<AdFormat>(i), [this](const AdNotification& n) {
                heard.push_back(std::string(engine::AdFormatName(n.format)) + " " +
                                std::string(engine::AdNotificationKindName(n.kind)));
            });
        }
    }
    services_test::InstalledServices services;
    engine::StandInAdNetwork net{"test"};
    // Members are destroyed in reverse order, so the engine goes before the network and the
    // services that its routines may still be using.
    engine::Engine eng;
    std::vector<std::string> heard;
};

TEST_F(StandInAdNetworkTest, ALoadAskedForBeforeTheNetworkStartsWaitsForItThenAnswersAfterItsLatency) {
    net.Load(AdFormat::Interstitial, "unit");
    eng.RunFor(5);
    EXPECT_TRUE(heard.empty()) << "nothing answers before the network has started";
    net.Initialize({});
    // Stops 0.1 s after the start. The waiting load counts its latency from the start, not from
    // the call to Load, so it must still be unanswered here.
    eng.RunFor(net.Behaviour().initLatency + 0.1f);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(net.IsReady(AdFormat::Interstitial));
    // The 0.1 s already spent past the start is the margin that carries this over the end of the
    // load latency.
    eng.RunFor(net.Behaviour().Of(AdFormat::Interstitial).loadLatency);
    EXPECT_EQ(heard, std::vector<std::string>{"interstitial loaded"});
    EXPECT_TRUE(net.IsReady(AdFormat::Interstitial));
}

TEST_F(StandInAdNetworkTest, FillRatesOfZeroAndOneNeverDrawAndAPartRateRepeatsWithItsSeed) {
    net.Initialize({});
    eng.RunFor(1);
    // Makes 20 loads and returns one character for each: '1' if the only notification was
    // "rewarded loaded", '0' for anything else. The ad is never shown in between, so a load must
    // answer even when one is already ready.
    auto outcomes = [&](float rate, std::uint32_t seed) {
        engine::AdNetworkBehaviour b = net.Behaviour();
        b.Of(AdFormat::Rewarded).fillRate = rate;
        net.SetBehaviour(b, net.Screen());
        // Seeding at the start of each series makes the draws repeat; without it the second
        // half-rate series would carry on from where the first stopped.
        net.SetSeed(seed);
        std::string filled;
        for (int i = 0; i < 20; ++i) {
            heard.clear();
            net.Load(AdFormat::Rewarded, "unit");
            // Must be longer than the rewarded load latency, or a filled load would be counted as
            // '0'.
            eng.RunFor(0.6f);
            filled += heard == std::vector<std::string>{"rewarded loaded"} ? '1' : '0';
        }
        return filled;
    };
    EXPECT_EQ(outcomes(1, 5), std::string(20, '1'));
    EXPECT_EQ(outcomes(0, 5), std::string(20, '0'));
    const std::string half = outcomes(0.5f, 5);
    // With 20 draws at one half, only a mix is required, not a particular share.
    EXPECT_NE(half.find('1'), std::string::npos);
    EXPECT_NE(half.find('0'), std::string::npos);
    EXPECT_EQ(outcomes(0.5f, 5), half) << "the same seed draws the same fills";
    net.SetLoadsFail(true);
    EXPECT_EQ(outcomes(1, 5), std::string(20, '0')) << "the environment switch beats the rate";
}

TEST_F(StandInAdNetworkTest, TheScreenFollowsEachFormatsButtonsAndAnAdIsShownOnce) {
    net.Initialize({});
    eng.RunFor(1);
    struct Case {
        AdFormat format;
        float closeableAfter;  // seconds; 0: at once
        bool rewarded;
    };
    // The waits come from the network's own screen settings, so changed defaults need no change
    // here. Rewarded formats hold the close button back for the whole video.
    const Case cases[] = {
        {AdFormat::Interstitial, net.Screen().closeButtonAfter, false},
        {AdFormat::Rewarded, net.Screen().videoSeconds, true},
        {AdFormat::RewardedInterstitial, net.Screen().videoSeconds, true},
        {AdFormat::AppOpen, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::AdFormatName(c.format)));
        net.Load(c.format, "unit");
        eng.RunFor(1.1f);
        // Drops the load notification, so that the first entry after Show must be "displayed".
        heard.clear();
        net.Show(c.format);
        EXPECT_FALSE(net.IsReady(c.format)) << "an ad is used up by showing it";
        eng.RunFor(net.Screen().showLatency + 0.05f);
        // Asserted rather than expected, because the lines below dereference the screen ad.
        ASSERT_TRUE(net.ScreenAd());
        EXPECT_EQ(heard.front(), std::string(engine::AdFormatName(c.format)) + " displayed");
        if (c.closeableAfter > 0) {
            // A press before the button appears is refused and leaves the ad on the screen.
            EXPECT_FALSE(net.PressClose());
            eng.RunFor(c.closeableAfter * 0.5f);
            EXPECT_FALSE(net.ScreenAd()->closeButtonShown);
            // The two halves add up to the full wait, and the extra 0.1 s puts the check clearly
            // past it.
            eng.RunFor(c.closeableAfter * 0.5f + 0.1f);
        }
        EXPECT_TRUE(net.ScreenAd()->closeButtonShown);
        EXPECT_EQ(net.ScreenAd()->rewardEarned, c.rewarded);
        EXPECT_TRUE(net.PressClose());
        eng.RunFor(net.Screen().closeLatency + 0.05f);
        EXPECT_FALSE(net.ScreenAd());
        // Looks at the last entry only, since other notifications may come between "displayed" and
        // "hidden".
        EXPECT_EQ(heard.back(), std::string(engine::AdFormatName(c.format)) + " hidden");
        heard.clear();
        // No load came before this second show, so it must answer with exactly one "display
        // failed".
        net.Show(c.format);
        eng.RunFor(1);
        EXPECT_EQ(heard, std::vector<std::string>{std::string(engine::AdFormatName(c.format)) +
                                                  " display failed"});
    }
}

using program_test::ProgramRun;

// Runs the game without a window and returns its exit code and output. The environment goes in
// front of the binary, and error output is merged in so that messages can be searched too.
ProgramRun RunProgram(const std::string& env, const std::string& args, const std::string& script) {
    // The process id and test name keep parallel runs apart. The folder is emptied on every call,
    // so a later run in the same test does not see data saved by an earlier one.
    const auto dir = std::filesystem::path(testing::TempDir()) /
                     ("ad-network-" + std::to_string(::getpid()) + "-" +
                      testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the script is fully written
    // before the program starts.
    std::ofstream(dir / "script.txt") << script;
    // On the menu, past consent and the splash: the networks start at once there.
    const std::string cmd = "cd /tmp && " + env + " " + PLANKFALL_BINARY +
                            " --headless --scene MainMenu --data-dir '" + (dir / "data").string() +
                            "' " + args +
                            " --script '" + (dir / "script.txt").string() + "' 2>&1";
    return program_test::RunCommand(cmd);
}

TEST(AdNetworkProgram, TheSettingsFileAndTheEnvironmentSwitchReachTheRunningGame) {
    // The wait gives the networks time to start and answer their first loads before the states are
    // printed.
    const std::string script =
        "wait 7\nprint ad-state:max.rewarded\nprint ad-state:max.interstitial\n";
    const ProgramRun filled = RunProgram("", "", script);
    EXPECT_EQ(filled.code, 0) << filled.out;
    EXPECT_NE(filled.out.find("ad-state:max.rewarded = \"IsLoaded\""), std::string::npos);

    const auto file = std::filesystem::path(testing::TempDir()) / "no_rewarded_fill.json";
    // Names a single rate, so the interstitial keeps its default and must still load.
    std::ofstream(file) << R"({"max": {"rewarded": {"fillRate": 0}}})";
    const ProgramRun noFill = RunProgram("", "--ad-network '" + file.string() + "'", script);
    EXPECT_EQ(noFill.code, 0) << noFill.out;
    EXPECT_NE(noFill.out.find("ad-state:max.rewarded = \"Idle\""), std::string::npos);
    EXPECT_NE(noFill.out.find("ad-state:max.interstitial = \"IsLoaded\""), std::string::npos);

    const ProgramRun failing = RunProgram("PLANKFALL_AD_FAIL=1", "", script);
    EXPECT_NE(failing.out.find("ad-state:max.rewarded = \"Idle\""), std::string::npos);
    EXPECT_NE(failing.out.find("ad-state:max.interstitial = \"Idle\""), std::string::npos);

    // Truncates the same file and writes a rate the parser rejects; the program must then exit
    // with code 2 instead of playing on with defaults.
    std::ofstream(file, std::ios::trunc) << R"({"max": {"rewarded": {"fillRate": 2}}})";
    const ProgramRun bad = RunProgram("", "--ad-network '" + file.string() + "'", script);
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("max.rewarded.fillRate: 2 is outside 0 to 1"), std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find(file.string()), std::string::npos) << "the message names the file";
}

}  // namespace
