/*
 * Brings the analytics service up and sends events and ad revenue reports after short waits. Awake
 * starts a routine that claims the per-engine instance and asks for the dependency check; the
 * answer sets the shared flags and posts the rest to the main thread, which schedules the
 * messaging subscription. Each delayed report is a coroutine that owns copies of its data. Game
 * events and the analytics revenue report run on the instance, while attribution reports run on
 * the component the caller passes and so go out without an instance.
 */
#include "game/ads/firebase_analytics.hpp"

#include <charconv>

#include "engine/core/engine.hpp"
#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"
#include "engine/device/system_memory.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/services/attribution_service.hpp"
#include "engine/services/service_dispatch.hpp"

namespace game {

/// The readiness flags of one engine. The dependency check's answer may come on another thread,
/// so it holds them itself rather than finding them through the current engine.
struct FirebaseAnalytics::Readiness {
    std::atomic<bool> isReady{false};
    std::atomic<bool> isInitialized{false};
    std::atomic<bool> resolutionFailed{false};
};

namespace {

struct AnalyticsStatics {
    engine::Ref<FirebaseAnalytics> instance;
    // Held by shared pointer so that the copy captured by the dependency check keeps the block
    // alive, even if this holder is destroyed before the answer comes.
    std::shared_ptr<FirebaseAnalytics::Readiness> readiness =
        std::make_shared<FirebaseAnalytics::Readiness>();
};

AnalyticsStatics& Statics() { return engine::EngineLocal<AnalyticsStatics>(); }

}  // namespace

engine::Ref<FirebaseAnalytics>& FirebaseAnalytics::Instance() { return Statics().instance; }
std::atomic<bool>& FirebaseAnalytics::isReady() { return Statics().readiness->isReady; }
std::atomic<bool>& FirebaseAnalytics::isInitialized() {
    return Statics().readiness->isInitialized;
}
std::atomic<bool>& FirebaseAnalytics::resolutionFailed() {
    return Statics().readiness->resolutionFailed;
}

void FirebaseAnalytics::Awake() {
    StartCoroutine(StartUp());
}

engine::Routine FirebaseAnalytics::StartUp() {
    if (!Instance()) {
        Instance() = this;
        engine::Engine::Current().DontDestroyOnLoad(Owner());
    }
    // A second wrapper is not removed: it checks the dependencies too.
    co_await engine::WaitForSecondsRealtime(0.2f);
    // The queue, the reference and the flags are fetched here and captured, so the callback need
    // not find them through the current engine on whatever thread it runs.
    std::shared_ptr<engine::MainThreadQueue> mainThread = engine::ServiceDispatch::Get().Queue();
    engine::Ref<FirebaseAnalytics> self(this);
    std::shared_ptr<Readiness> readiness = Statics().readiness;
    try {
        engine::Analytics().CheckAndFixDependenciesAsync(
            [mainThread, self, readiness](engine::DependencyStatus status) {
                DependencyCheckDone(status, mainThread, self, *readiness);
            });
    } catch (...) {
        // A throw while asking counts as a failed check, so code waiting on the flags still sees
        // an outcome. This path writes no log line.
        resolutionFailed() = true;
    }
}

void FirebaseAnalytics::DependencyCheckDone(
    engine::DependencyStatus status, const std::shared_ptr<engine::MainThreadQueue>& mainThread,
    engine::Ref<FirebaseAnalytics> self, Readiness& readiness) {
    // This may run on the service's own thread: flags and the collection switch only; the rest
    // goes to the main thread.
    if (status == engine::DependencyStatus::Available) {
        engine::Analytics().SetAnalyticsCollectionEnabled(true);
        // The order matters to readers on other threads: collection is enabled first and isReady
        // is set last, so whoever sees isReady true also sees isInitialized true.
        readiness.isInitialized = true;
        readiness.isReady = true;
        mainThread->Post([self] {
            engine::Log("Firebase Initialized");
            // The reference is resolved on the main thread, because the component may have been
            // destroyed between the post and this call.
            if (FirebaseAnalytics* wrapper = self.Get())
                wrapper->Invoke([wrapper] { wrapper->Initilize(); }, 1.5f);
        });
    } else {
        readiness.resolutionFailed = true;
        mainThread->Post([status] {
            engine::Log("Could not resolve all Firebase dependencies: " +
                        std::string(engine::DependencyStatusName(status)));
        });
    }
}

void FirebaseAnalytics::Initilize() {
    // The limit itself is excluded: a device that reports exactly 2560 MB stops here, one with
    // 2561 MB goes on.
    if (engine::SystemMemorySize() <= kNotificationsMinMemoryMB) return;
    engine::PrefsStore& prefs = engine::Prefs();
    if (prefs.GetInt(kNotificationsKey, 0) != 0) return;
    // Stored before subscribing, so when a second wrapper's check also succeeds, its call returns
    // at the test above and adds no second pair of handlers.
    prefs.SetInt(kNotificationsKey, 1);
    engine::Ref<FirebaseAnalytics> self(this);
    engine::Messaging().SubscribeTokenReceived(engine::WhileAlive(
        self,
        [](FirebaseAnalytics* self, const void* sender,
           const engine::TokenReceivedEventArgs& token) { self->OnTokenReceived(sender, token); }));
    engine::Messaging().SubscribeMessageReceived(engine::WhileAlive(
        self,
        [](FirebaseAnalytics* self, const void* sender, const engine::MessageReceivedEventArgs& e) {
            self->OnMessageReceived(sender, e);
        }));
}

void FirebaseAnalytics::OnTokenReceived(const void* /*sender*/,
                                        const engine::TokenReceivedEventArgs& /*token*/) {}

void FirebaseAnalytics::OnMessageReceived(const void* /*sender*/,
                                          const engine::MessageReceivedEventArgs& /*e*/) {}

void FirebaseAnalytics::Event(std::string_view name, std::string_view parameterName,
                              std::string_view parameterValue) {
    FirebaseAnalytics* instance = Instance().Get();
    if (!instance || instance->Owner()->IsDestroyPending()) return;
    // The names are copied into strings because the caller's views may point to memory that is
    // gone by the time the routine resumes.
    instance->StartCoroutine(LogEventAfterWait(std::string(name), std::string(parameterName),
                                               std::string(parameterValue)));
}

engine::Routine FirebaseAnalytics::LogEventAfterWait(std::string name, std::string parameterName,
                                                     std::string parameterValue) {
    // Readiness is tested after the wait, not when the event is raised. An event raised 0.4 s
    // before the check succeeds is still logged, as its wait ends 0.2 s after it; one raised 0.7 s
    // before is lost.
    co_await wait;
    // Not ready yet, or never: the event is lost, by design there is no queue.
    if (!isReady()) co_return;
    try {
        engine::Analytics().LogEvent(name, parameterName, parameterValue);
    } catch (...) {
        engine::Log("Failed to log event");
    }
}

void FirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view property) {
    if (isReady()) engine::Analytics().SetUserProperty(name, property);
}

void FirebaseAnalytics::FireBasePaidEvent(engine::Component& host, std::string_view /*adUnitId*/,
                                          const engine::MaxAdInfo& adInfo) {
    // Unlike Event, this tests the service now and not after the wait. The test covers the
    // analytics report alone; the attribution report below is started outside it.
    if (FirebaseAnalytics* instance = Instance().Get(); instance && isInitialized()) {
        std::vector<engine::AnalyticsParameter> parameters = {
            {"ad_platform", std::string("AppLovin")},
            {"ad_source", adInfo.NetworkName},
            {"ad_unit_name", adInfo.AdUnitIdentifier},
            {"ad_format", adInfo.AdFormat},
            {"value", adInfo.Revenue},
            {"currency", std::string("USD")},
        };
        instance->StartCoroutine(SendFirebaseEventWithDelay(std::move(parameters)));
    }
    host.StartCoroutine(SendAdjustEventWithDelay(adInfo));
}

engine::Routine FirebaseAnalytics::SendFirebaseEventWithDelay(
    std::vector<engine::AnalyticsParameter> parameters) {
    co_await engine::WaitForSecondsRealtime(0.6f);
    // Neither readiness nor errors are checked here: the report was only built while the
    // service was up, and a failure ends this routine with an error line.
    engine::Analytics().LogEvent("ad_impression", parameters);
}

// The ad data is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's object could dangle once the wait begins.
engine::Routine FirebaseAnalytics::SendAdjustEventWithDelay(engine::MaxAdInfo adInfo) {
    co_await engine::WaitForSecondsRealtime(0.2f);
    engine::AdRevenueData data;
    data.monetizationNetwork = "af_ad_revenue";
    data.mediationNetwork = engine::MediationNetwork::ApplovinMax;
    data.currencyIso4217Code = "USD";
    data.eventRevenue = adInfo.Revenue;
    engine::Attribution().LogAdRevenue(data, {
                                                 {"ad_unit", adInfo.AdUnitIdentifier},
                                                 {"ad_type", adInfo.AdFormat},
                                                 {"placement", adInfo.Placement},
                                                 {"ecpm_payload", RevenueText(adInfo.Revenue)},
                                             });
}

void FirebaseAnalytics::AdmobPaidEvent(engine::Component& host, std::string_view adUnitId,
                                       const engine::AdValue& adValue) {
    host.StartCoroutine(SendAdmobRevenueWithDelay(std::string(adUnitId), adValue));
}

engine::Routine FirebaseAnalytics::SendAdmobRevenueWithDelay(std::string adUnitId,
                                                             engine::AdValue adValue) {
    co_await engine::WaitForSeconds(0.6f);
    engine::AdRevenueData data;
    data.monetizationNetwork = "af_ad_revenue";
    data.mediationNetwork = engine::MediationNetwork::GoogleAdMob;
    // Reported in dollars whatever currency the network named.
    data.currencyIso4217Code = "USD";
    data.eventRevenue = MicrosToRevenue(adValue.Value);
    // The payload is the raw count of micros as an integer, where the mediation report sends
    // decimal revenue text. An amount of 2500 micros goes out as "2500" beside a revenue of about
    // 0.0025.
    engine::Attribution().LogAdRevenue(data, {
                                                 {"ad_unit", adUnitId},
                                                 {"ad_type", engine::AdValue::kTypeName},
                                                 {"ecpm_payload", std::to_string(adValue.Value)},
                                             });
}

double FirebaseAnalytics::MicrosToRevenue(std::int64_t micros) {
    // A float holds 24 significant bits, so counts above 16777216 micros may be rounded before the
    // division: 16777217 becomes 16777216. Doing this in double would change the reported figures.
    const float amount = static_cast<float>(micros) / 1000000.0f;
    return static_cast<double>(amount);
}

std::string FirebaseAnalytics::RevenueText(double revenue) {
    // Fixed notation never uses an exponent; 400 characters hold any double's shortest form.
    char buffer[400];
    // Without a precision argument, to_chars writes the shortest text that reads back as the same
    // value, so 0.000012 gives "0.000012" and not "1.2e-05". It adds no terminating zero, which is
    // why the string is built from the end pointer.
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, revenue, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace game
