#pragma once
// The game's one door to the analytics and push-messaging services, and the two ad revenue
// reports. It starts the analytics service once per process and publishes three readiness flags
// that the ad start-up waits on. Every gameplay, menu and live-event report goes through Event:
// a name with exactly one text parameter, logged 0.6 s of real time later if the service is up
// by then, and otherwise lost (there is no queue).
//
// The dependency check may answer on another thread: its handler only writes the three atomic
// flags and enables collection (both thread-safe), and hands its log line and the scheduling of
// Initilize to the main thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/services/ad_value.hpp"
#include "engine/services/analytics_service.hpp"
#include "engine/services/max_ad_info.hpp"
#include "engine/services/messaging_service.hpp"

namespace engine {
class MainThreadQueue;
}

namespace game {

class FirebaseAnalytics : public engine::Component {
  public:
    /// The three flags below, one block per engine, shared with a dependency check in flight.
    struct Readiness;
    /// The wrapper that runs delayed events; the first one to start claims it. This and the
    /// three flags are kept per engine.
    static engine::Ref<FirebaseAnalytics>& Instance();
    /// Events may be logged. Set together with isInitialized when the check succeeds; never reset.
    static std::atomic<bool>& isReady();
    /// The analytics service is up.
    static std::atomic<bool>& isInitialized();
    /// The dependency check failed or could not be asked.
    static std::atomic<bool>& resolutionFailed();
    /// The delay every event waits before it is logged: 0.6 s of real time.
    static inline const engine::WaitForSecondsRealtime wait{0.6f};

    /// The store key that records the messaging subscription of this installation.
    static constexpr const char* kNotificationsKey = "FirebaseNotifications";
    /// At or below this much system memory (MB) the messaging notifications stay off.
    static constexpr int kNotificationsMinMemoryMB = 2560;

    /// Starts the start-up routine: claims Instance (surviving scene loads), waits 0.2 s of real
    /// time and asks the service to check its dependencies.
    void Awake() override;

    /// Logs `name` with the text parameter `parameterName` = `parameterValue` 0.6 s of real time
    /// from now, if the service is ready then. Dropped at once without a live Instance.
    static void Event(std::string_view name, std::string_view parameterName,
                      std::string_view parameterValue);
    /// Sets the user property at once when the service is ready; otherwise does nothing.
    static void SetUserProperty(std::string_view name, std::string_view property);
    /// Subscribes the messaging notifications, once per installation and only on devices with
    /// more than 2560 MB. Run 1.5 s of game time after a successful check.
    void Initilize();
    void OnTokenReceived(const void* sender, const engine::TokenReceivedEventArgs& token);
    void OnMessageReceived(const void* sender, const engine::MessageReceivedEventArgs& e);

    /// Revenue of one paid impression served through the mediation network: "ad_impression" to
    /// analytics 0.6 s of real time later (only while Instance exists and the service is
    /// initialised), and in every case the attribution report 0.2 s of real time later. The
    /// delays run on `host` (the caller). `adUnitId` is not used: the ad data carries the unit.
    static void FireBasePaidEvent(engine::Component& host, std::string_view adUnitId,
                                  const engine::MaxAdInfo& adInfo);
    /// Revenue of one paid impression of the direct network: the attribution report after 0.6 s
    /// of game time (frozen while the time scale is 0), run on `host`. The amount is converted in
    /// single precision, as the network's binding does. No analytics event is sent.
    static void AdmobPaidEvent(engine::Component& host, std::string_view adUnitId,
                               const engine::AdValue& adValue);

    /// The decimal text of a revenue figure, as the attribution report's "ecpm_payload" carries
    /// it: the shortest fixed-point text that reads back as the same double.
    static std::string RevenueText(double revenue);
    /// The revenue an amount of micros gives: float(micros) / 1000000 in single precision.
    static double MicrosToRevenue(std::int64_t micros);

  private:
    engine::Routine StartUp();
    static void DependencyCheckDone(engine::DependencyStatus status,
                                    const std::shared_ptr<engine::MainThreadQueue>& mainThread,
                                    engine::Ref<FirebaseAnalytics> self, Readiness& readiness);
    static engine::Routine LogEventAfterWait(std::string name, std::string parameterName,
                                             std::string parameterValue);
    static engine::Routine SendFirebaseEventWithDelay(
        std::vector<engine::AnalyticsParameter> parameters);
    static engine::Routine SendAdjustEventWithDelay(engine::MaxAdInfo adInfo);
    static engine::Routine SendAdmobRevenueWithDelay(std::string adUnitId, engine::AdValue adValue);
};

}  // namespace game
