#include "game/ads/firebase_analytics.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "tests/engine/services/services_test_support.hpp"

namespace {

using game::FirebaseAnalytics;

/// A component to run the revenue reports' delays on, as an ad manager would.
struct AdManagerHost : engine::Component {};

// Shared set-up for the wrapper tests. The preferences are wiped before and after each test
// because the wrapper keeps its "subscribed" mark there, and a mark left behind would suppress the
// subscription in the next test.
class FirebaseAnalyticsTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::SetPrefs(nullptr);
        engine::Prefs().DeleteAll();
        // Start-up: 0.2 s before the check is asked, 0.5 s until it answers.
        services.analytics.SetCheckLatency(0.5f);
        // Well above the 2560 MB limit, so tests that don't care about memory get the notification
        // subscription.
        engine::SetSystemMemorySize(4096);
    }
    void TearDown() override {
        engine::Prefs().DeleteAll();
    }
    // Nothing has been asked yet when this returns; a test has to run about 0.7 s of frames before
    // the wrapper is ready.
    static FirebaseAnalytics* MakeWrapper(const char* name = "FirebaseAnalytics") {
        return engine::CreateObject(name)->AddComponent<FirebaseAnalytics>();
    }
    static AdManagerHost* MakeHost() {
        return engine::CreateObject("AdManager")->AddComponent<AdManagerHost>();
    }
    std::size_t Logged(const char* name) const { return services.analytics.CountOf(name); }

    services_test::InstalledServices services;
    prefs_test::LogCapture log;
};

TEST_F(FirebaseAnalyticsTest,
       AnEventBeforeTheCheckSucceededIsLostAndOneAfterArrivesSixTenthsLater) {
    engine::Engine eng;
    MakeWrapper();
    // Sent at time zero, when the check has not even been asked.
    FirebaseAnalytics::Event("menu_started", "menu_started", "menu_started");
    eng.RunFor(0.65f);
    EXPECT_FALSE(FirebaseAnalytics::isReady()) << "the check is still on its way";
    eng.RunFor(0.1f);
    ASSERT_TRUE(FirebaseAnalytics::isReady());
    EXPECT_TRUE(FirebaseAnalytics::isInitialized());
    EXPECT_FALSE(FirebaseAnalytics::resolutionFailed());
    EXPECT_EQ(engine::LogSink::CountOf("Firebase Initialized"), 1u);
    EXPECT_TRUE(services.analytics.CollectionEnabled());
    // One second is longer than the 0.6 s delay, so an event that had been kept for later would
    // have arrived by now.
    eng.RunFor(1.0f);
    EXPECT_EQ(Logged("menu_started"), 0u) << "no queue, no retry";

    FirebaseAnalytics::Event("gameplay_lvl_started_3", "gameplay_lvl_started_3",
                             "gameplay_started");
    eng.RunFor(0.55f);
    EXPECT_EQ(Logged("gameplay_lvl_started_3"), 0u);
    eng.RunFor(0.1f);
    ASSERT_EQ(Logged("gameplay_lvl_started_3"), 1u);
    const auto& e = services.analytics.Events().back();
    // The event carries one parameter: its name is the same text as the event's here, and its
    // value is the last argument of the call.
    ASSERT_EQ(e.parameters.size(), 1u);
    EXPECT_EQ(e.parameters[0].name, "gameplay_lvl_started_3");
    EXPECT_EQ(std::get<std::string>(e.parameters[0].value), "gameplay_started");
    // One line in the file as well: the event lost before the check left no trace there either.
    EXPECT_EQ(services_test::Lines(services.folder.Path() / "analytics.jsonl").size(), 1u);
}

TEST_F(FirebaseAnalyticsTest, EventsSentWhileGameTimeIsFrozenStillLeaveAfterSixTenthsOfRealTime) {
    engine::Engine eng;
    MakeWrapper();
    eng.RunFor(0.8f);
    ASSERT_TRUE(FirebaseAnalytics::isReady());
    // Frozen only after the wrapper is ready, so just the sending delay is under test. It still
    // ends between 0.55 s and 0.65 s, so it counts real time.
    engine::Time::SetTimeScale(0);
    FirebaseAnalytics::Event("start_spin_", "start_spin_", "start_spin_");
    eng.RunFor(0.55f);
    EXPECT_EQ(Logged("start_spin_"), 0u);
    eng.RunFor(0.1f);
    EXPECT_EQ(Logged("start_spin_"), 1u);
}

TEST_F(FirebaseAnalyticsTest, AfterAFailedCheckNoEventIsLoggedWhileAttributionReportsGoOn) {
    services.analytics.SetCheckFailure(engine::DependencyStatus::UnavailableMissing);
    engine::Engine eng;
    FirebaseAnalytics* wrapper = MakeWrapper();
    AdManagerHost* host = MakeHost();
    eng.RunFor(0.8f);
    EXPECT_TRUE(FirebaseAnalytics::resolutionFailed());
    EXPECT_FALSE(FirebaseAnalytics::isReady());
    EXPECT_FALSE(FirebaseAnalytics::isInitialized());
    EXPECT_EQ(
        engine::LogSink::CountOf("Could not resolve all Firebase dependencies: UnavailableMissing"),
        1u);
    ASSERT_EQ(FirebaseAnalytics::Instance().Get(), wrapper);

    FirebaseAnalytics::Event("menu_started", "menu_started", "menu_started");
    engine::MaxAdInfo paid{"max-inter", "INTER", "NetworkA", "level_end", 0.002};
    // The two reports need no successful check, just a component to run their delays on. Their
    // order is fixed by those delays: the mediation report leaves after 0.2 s and the AdMob one
    // after 0.6 s, which is why index 0 is the MAX report.
    FirebaseAnalytics::FireBasePaidEvent(*host, "unused", paid);
    FirebaseAnalytics::AdmobPaidEvent(*host, "admob-banner", engine::AdValue{{}, 1500, "USD"});
    // Three seconds also cover the 1.5 s after which Initilize would have subscribed to messaging.
    eng.RunFor(3.0f);
    EXPECT_TRUE(services.analytics.Events().empty());
    EXPECT_EQ(Logged("ad_impression"), 0u);
    ASSERT_EQ(services.attribution.Reports().size(), 2u);
    EXPECT_EQ(services.attribution.Reports()[0].data.mediationNetwork,
              engine::MediationNetwork::ApplovinMax);
    EXPECT_EQ(services.attribution.Reports()[1].data.mediationNetwork,
              engine::MediationNetwork::GoogleAdMob);
    EXPECT_EQ(services.messaging.TokenSubscriberCount(), 0u) << "no Initilize after a failure";
}

TEST_F(FirebaseAnalyticsTest, ACheckRequestThatThrowsMarksTheResolutionFailed) {
    // Declared before the engine, so the service outlives the wrapper that calls it.
    struct Throwing : engine::StandInAnalytics {
        void CheckAndFixDependenciesAsync(std::function<void(engine::DependencyStatus)>) override {
            throw std::runtime_error("no service");
        }
    } throwing;
    engine::SetAnalytics(&throwing);
    engine::Engine eng;
    MakeWrapper();
    eng.RunFor(0.1f);
    EXPECT_FALSE(FirebaseAnalytics::resolutionFailed());
    // At 0.25 s the request, made at 0.2 s, has just thrown. The failure is marked right away,
    // without the half second an answer would take.
    eng.RunFor(0.15f);
    EXPECT_TRUE(FirebaseAnalytics::resolutionFailed());
    EXPECT_FALSE(FirebaseAnalytics::isReady());
}

TEST_F(FirebaseAnalyticsTest,
       NotificationsNeedMoreThan2560MegabytesAndAreSubscribedOncePerInstallation) {
    struct Case {
        int memoryMB;
        std::size_t subscriptions;
    };
    // The limit is exclusive: 2560 MB gets no subscription, 2561 MB gets one.
    for (const Case c : {Case{2560, 0}, Case{2561, 1}}) {
        SCOPED_TRACE(c.memoryMB);
        engine::Prefs().DeleteAll();
        engine::StandInMessaging messaging;
        // Each row has its own messaging service, which lives through both runs; its count would
        // therefore show 2 if the second start subscribed again.
        engine::SetMessaging(&messaging);
        engine::SetSystemMemorySize(c.memoryMB);
        // A new engine with the same preferences stands for the next start of the game. In the
        // first run nothing is subscribed at 2.1 s, as 0.7 + 1.5 = 2.2 s is still ahead; in the
        // second run the count is already there from the first.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            engine::Engine eng;
            MakeWrapper();
            // Ready at 0.7 s; Initilize 1.5 s of game time later.
            eng.RunFor(2.1f);
            EXPECT_EQ(messaging.TokenSubscriberCount(), run == 1 ? 0u : c.subscriptions);
            eng.RunFor(0.3f);
            EXPECT_EQ(messaging.TokenSubscriberCount(), c.subscriptions);
            EXPECT_EQ(messaging.MessageSubscriberCount(), c.subscriptions);
            // This stored mark is what carries "already subscribed" from one run to the next; with
            // too little memory it stays 0.
            EXPECT_EQ(engine::Prefs().GetInt("FirebaseNotifications", 0), c.subscriptions ? 1 : 0);
        }
        // The handlers do nothing, and a message after the wrapper is gone reaches nobody.
        messaging.DeliverToken({"token"});
        messaging.DeliverMessage({"sender", {{"k", "v"}}});
    }
    // The loop's service is gone by now, so the fixture's one must be installed again.
    engine::SetMessaging(&services.messaging);
}

TEST_F(FirebaseAnalyticsTest, ACheckAnsweredOnAnotherThreadHandsItsLogAndInitilizeToTheMainThread) {
    struct OtherThread : engine::StandInAnalytics {
        std::thread::id enabledOn;
        void CheckAndFixDependenciesAsync(
            std::function<void(engine::DependencyStatus)> done) override {
            // The answer really comes from another thread, but join() waits for it. The callback
            // has therefore finished when the request returns, and the test can read enabledOn
            // without a lock.
            std::thread worker([done] { done(engine::DependencyStatus::Available); });
            worker.join();
        }
        void SetAnalyticsCollectionEnabled(bool enabled) override {
            enabledOn = std::this_thread::get_id();
            StandInAnalytics::SetAnalyticsCollectionEnabled(enabled);
        }
    } service;
    engine::SetAnalytics(&service);
    engine::Engine eng;
    MakeWrapper();
    // The limit of 60 frames, one second, keeps the loop from hanging if the wrapper never gets
    // ready; the request itself is due after about 12.
    int frames = 0;
    while (!FirebaseAnalytics::isReady() && frames++ < 60) eng.Frame(1.0f / 60);
    ASSERT_TRUE(FirebaseAnalytics::isReady());
    EXPECT_TRUE(FirebaseAnalytics::isInitialized());
    // Switching collection on happens directly in the callback, on the worker thread. Only the log
    // line and Initilize wait for the main thread, and the line appears one frame later.
    EXPECT_NE(service.enabledOn, std::this_thread::get_id());
    EXPECT_EQ(engine::LogSink::CountOf("Firebase Initialized"), 0u)
        << "not written off the main thread";
    eng.Frame(1.0f / 60);
    EXPECT_EQ(engine::LogSink::CountOf("Firebase Initialized"), 1u);
    eng.RunFor(1.6f);
    EXPECT_EQ(services.messaging.TokenSubscriberCount(), 1u) << "Initilize ran on the main thread";
}

TEST_F(FirebaseAnalyticsTest, ASecondWrapperKeepsTheFirstAsInstanceAndSubscribesNothingMore) {
    engine::Engine eng;
    eng.RegisterScene("Next", [] {});
    FirebaseAnalytics* first = MakeWrapper("First");
    FirebaseAnalytics* second = MakeWrapper("Second");
    // 2.5 s is past the 2.2 s at which either wrapper could subscribe, so a count of 1 means the
    // second one did not.
    eng.RunFor(2.5f);
    EXPECT_EQ(FirebaseAnalytics::Instance().Get(), first);
    EXPECT_EQ(services.messaging.TokenSubscriberCount(), 1u);
    // The reference can still be asked after the scene load, when the plain pointer may no longer
    // be used.
    engine::Ref<FirebaseAnalytics> secondRef(second);
    ASSERT_TRUE(eng.LoadSceneNow("Next"));
    EXPECT_TRUE(FirebaseAnalytics::Instance()) << "the first one survives scene loads";
    EXPECT_FALSE(secondRef) << "the second one was never marked to survive";
}

TEST_F(FirebaseAnalyticsTest,
       AnAdmobPaidValueOf1234MicrosIsReportedInSinglePrecisionAfterGameTime) {
    engine::Engine eng;
    AdManagerHost* host = MakeHost();
    // Unlike events, this delay counts game time: two seconds of frames bring nothing while the
    // scale is 0, and the full 0.6 s is still to come once it is 1 again. No wrapper exists in
    // this test, so the report does not depend on one.
    engine::Time::SetTimeScale(0);
    FirebaseAnalytics::AdmobPaidEvent(
        *host, "admob-banner-unit",
        engine::AdValue{engine::AdValue::PrecisionType::Precise, 1234, "EUR"});
    eng.RunFor(2.0f);
    EXPECT_TRUE(services.attribution.Reports().empty()) << "game time is frozen";
    engine::Time::SetTimeScale(1);
    eng.RunFor(0.55f);
    EXPECT_TRUE(services.attribution.Reports().empty());
    eng.RunFor(0.1f);
    ASSERT_EQ(services.attribution.Reports().size(), 1u);
    const engine::AdRevenueRecord& r = services.attribution.Reports()[0];
    // Divided as floats and widened afterwards, so the result differs from 0.001234 in the later
    // digits. The exact comparison below holds only if the code computes it the same way.
    const double expected = static_cast<double>(1234.0f / 1000000.0f);
    EXPECT_EQ(r.data.eventRevenue, expected);
    EXPECT_NE(r.data.eventRevenue, 0.001234) << "computed in single precision, not double";
    EXPECT_NEAR(r.data.eventRevenue, 0.001234, 1e-9);
    EXPECT_EQ(r.data.monetizationNetwork, "af_ad_revenue");
    EXPECT_EQ(r.data.mediationNetwork, engine::MediationNetwork::GoogleAdMob);
    EXPECT_EQ(r.data.currencyIso4217Code, "USD") << "whatever the network reported";
    // The payload keeps the raw micros as text, "1234", and not the divided value.
    EXPECT_EQ(r.parameters, (engine::AdRevenueParameters{{"ad_unit", "admob-banner-unit"},
                                                         {"ad_type", "AdValue"},
                                                         {"ecpm_payload", "1234"}}));
    EXPECT_TRUE(services.analytics.Events().empty()) << "no analytics event for this network";
}

TEST_F(FirebaseAnalyticsTest,
       AMediationPaidImpressionGoesToAttributionAfterAFifthAndToAnalyticsAfterSixTenths) {
    engine::Engine eng;
    MakeWrapper();
    AdManagerHost* host = MakeHost();
    eng.RunFor(0.8f);
    ASSERT_TRUE(FirebaseAnalytics::isInitialized());
    // One impression takes two routes with delays of their own: attribution between 0.15 s and
    // 0.25 s, analytics between 0.25 s and 0.65 s. The text argument turns up in neither; the unit
    // name comes from the ad info.
    FirebaseAnalytics::FireBasePaidEvent(
        *host, "not-used",
        engine::MaxAdInfo{"max-inter-unit", "INTER", "NetworkA", "level_end", 0.0025});
    eng.RunFor(0.15f);
    EXPECT_TRUE(services.attribution.Reports().empty());
    eng.RunFor(0.1f);
    ASSERT_EQ(services.attribution.Reports().size(), 1u);
    const engine::AdRevenueRecord& r = services.attribution.Reports()[0];
    EXPECT_EQ(r.data.mediationNetwork, engine::MediationNetwork::ApplovinMax);
    EXPECT_EQ(static_cast<int>(r.data.mediationNetwork), 3);
    EXPECT_EQ(r.data.eventRevenue, 0.0025);
    EXPECT_EQ(r.data.currencyIso4217Code, "USD");
    // The payload is the revenue as decimal text here, while the AdMob report carries micros. The
    // placement goes to attribution and is not among the analytics parameters.
    EXPECT_EQ(r.parameters, (engine::AdRevenueParameters{{"ad_unit", "max-inter-unit"},
                                                         {"ad_type", "INTER"},
                                                         {"placement", "level_end"},
                                                         {"ecpm_payload", "0.0025"}}));
    EXPECT_EQ(Logged("ad_impression"), 0u);
    eng.RunFor(0.4f);
    ASSERT_EQ(Logged("ad_impression"), 1u);
    const auto& e = services.analytics.Events().back();
    std::vector<std::string> names;
    for (const auto& p : e.parameters) names.push_back(p.name);
    // The order is part of the check, and the lookups below rely on it by index.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                               "ad_format", "value", "currency"}));
    EXPECT_EQ(std::get<std::string>(e.parameters[0].value), "AppLovin");
    EXPECT_EQ(std::get<std::string>(e.parameters[1].value), "NetworkA");
    EXPECT_EQ(std::get<std::string>(e.parameters[2].value), "max-inter-unit");
    EXPECT_EQ(std::get<std::string>(e.parameters[3].value), "INTER");
    // Stays a double with no rounding through float, unlike the AdMob value.
    EXPECT_EQ(std::get<double>(e.parameters[4].value), 0.0025);
    EXPECT_EQ(std::get<std::string>(e.parameters[5].value), "USD");
}

TEST_F(FirebaseAnalyticsTest, RevenueTextIsPlainDecimal) {
    // The small value is the telling one: default stream output would give 1.234e-05, and
    // std::to_string would cut it to 0.000012. Trailing zeros and a bare decimal point are left
    // off too, so 12 stays "12".
    const std::pair<double, const char*> cases[] = {
        {0.0025, "0.0025"}, {1.5, "1.5"}, {0.00001234, "0.00001234"}, {0, "0"}, {12, "12"}};
    for (const auto& [revenue, text] : cases)
        EXPECT_EQ(FirebaseAnalytics::RevenueText(revenue), text);
}

TEST_F(FirebaseAnalyticsTest, AServiceErrorWhileLoggingIsLoggedAndTheGameGoesOn) {
    engine::Engine eng;
    MakeWrapper();
    eng.RunFor(0.8f);
    ASSERT_TRUE(FirebaseAnalytics::isReady());
    // A plain file takes the place of the data folder, so writing the event file beneath it must
    // fail when the delayed event is sent.
    const auto notAFolder = services.folder.Path() / "file";
    std::ofstream(notAFolder) << "x";
    engine::SetDataFolder(notAFolder);
    FirebaseAnalytics::Event("menu_started", "menu_started", "menu_started");
    eng.RunFor(0.7f);
    EXPECT_EQ(engine::LogSink::CountOf("Failed to log event"), 1u);
    // With the folder back, the next event gets through, which shows that one failure does not
    // switch logging off. The count of 1 also shows that the failed event is not sent again.
    engine::SetDataFolder(services.folder.Path());
    FirebaseAnalytics::Event("menu_started", "menu_started", "menu_started");
    eng.RunFor(0.7f);
    EXPECT_EQ(Logged("menu_started"), 1u);
}

TEST_F(FirebaseAnalyticsTest, WithoutALiveWrapperEventsAreDroppedSilently) {
    engine::Engine eng;
    // Events are sent at three moments without a usable wrapper: before one exists, right after
    // its destruction was asked for and before another frame, and when it is long gone. None may
    // arrive or leave a warning.
    FirebaseAnalytics::Event("menu_started", "menu_started", "menu_started");
    FirebaseAnalytics* wrapper = MakeWrapper();
    eng.RunFor(0.8f);
    ASSERT_TRUE(FirebaseAnalytics::isReady());
    engine::Destroy(wrapper->Owner());
    FirebaseAnalytics::Event("menu_started", "menu_started", "menu_started");
    eng.RunFor(1.0f);
    EXPECT_FALSE(FirebaseAnalytics::Instance());
    FirebaseAnalytics::Event("menu_started", "menu_started", "menu_started");
    eng.RunFor(1.0f);
    EXPECT_EQ(Logged("menu_started"), 0u);
    EXPECT_EQ(engine::LogSink::CountContaining("", engine::LogLevel::Warning), 0u);
    EXPECT_EQ(engine::LogSink::CountContaining("", engine::LogLevel::Error), 0u);
}

TEST_F(FirebaseAnalyticsTest, UserPropertiesAreSetOnlyOnceTheServiceIsReady) {
    engine::Engine eng;
    MakeWrapper();
    // Sent before the check has answered, so nothing is stored. After the check the value can be
    // read without running a frame, while an event would take 0.6 s.
    FirebaseAnalytics::SetUserProperty("league", "gold");
    EXPECT_FALSE(services.analytics.UserProperty("league"));
    eng.RunFor(0.8f);
    FirebaseAnalytics::SetUserProperty("league", "silver");
    EXPECT_EQ(services.analytics.UserProperty("league"), "silver") << "at once, no delay";
}

}  // namespace
