#pragma once
/// The ad network stand-in: plays the part of one network (the direct one or the mediation one)
/// behind AdNetworkService. Every answer comes back on the main thread through ServiceDispatch
/// after a latency of real time. Whether a load fills, how long it takes, whether a display
/// fails and what an impression pays come from AdNetworkSettings (content/ad_network.json, or the
/// file `--ad-network` names); PLANKFALL_AD_FAIL makes every load fail and PLANKFALL_AD_SHOW_FAIL
/// every full-screen display.
///
/// It also keeps what a player would see, for the game's overlay to draw: which views are on
/// screen and where, and the full-screen ad that is open, how long it has been open, whether its
/// close button is there and how far its video has played. The player's presses arrive through
/// PressClose, Skip and Finish.
///
/// Rules of the screen:
///  - interstitial: its close button appears `closeButtonAfter` seconds after it opened;
///  - rewarded and rewarded interstitial: a video of `videoSeconds`; the reward is earned only
///    when it has played to its end, and only then does the close button appear; leaving
///    earlier (Skip) closes it without a reward;
///  - app-open: its close button is there at once.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/ad_network_service.hpp"

namespace engine {

/// How one format of one network behaves.
struct AdFormatBehaviour {
    /// Share of loads that get an ad, 0..1. 1 always fills, 0 never does.
    float fillRate = 1;
    /// Real seconds from a load request to its answer.
    float loadLatency = 0.5f;
    /// Every display of a held full-screen ad fails (the ad stays held).
    bool displayFails = false;
    /// What one impression pays, in millionths of a dollar.
    std::int64_t revenueMicros = 1000;
};

struct AdNetworkBehaviour {
    /// Real seconds from Initialize to its answer.
    float initLatency = 0.5f;
    /// The ad source reported with each ad's data.
    std::string servingNetwork = "StandIn";
    std::array<AdFormatBehaviour, kAdFormatCount> formats{};
    AdFormatBehaviour& Of(AdFormat f) { return formats[static_cast<int>(f)]; }
    const AdFormatBehaviour& Of(AdFormat f) const { return formats[static_cast<int>(f)]; }
};

/// What both networks share: how long the screen takes and when its buttons appear.
struct AdScreenBehaviour {
    /// Real seconds from Show to the ad being on screen (or its display failing).
    float showLatency = 0.3f;
    /// Real seconds from closing a full-screen ad to its hidden notification.
    float closeLatency = 0.2f;
    /// Interstitials: real seconds before the close button appears.
    float closeButtonAfter = 5;
    /// Rewarded formats: the length of the video in real seconds.
    float videoSeconds = 8;
};

struct AdNetworkSettings {
    AdNetworkBehaviour admob;
    AdNetworkBehaviour max;
    AdScreenBehaviour screen;
};

/// Reads settings from a JSON object: {"screen": {...}, "admob": {...}, "max": {...}}, each
/// network with "initLatency", "servingNetwork" and one object per format name with
/// "fillRate", "loadLatency", "displayFails", "revenueMicros". Absent entries keep their
/// defaults. Returns the error ("admob.banner.fillRate: ..."), empty on success.
std::string ParseAdNetworkSettings(const nlohmann::json& json, AdNetworkSettings& out);
/// The same from a file; the error names the file.
std::string LoadAdNetworkSettings(const std::filesystem::path& file, AdNetworkSettings& out);

/// The full-screen ad a player sees now.
struct OnScreenAd {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    /// Real seconds since it opened.
    double secondsShown = 0;
    /// Rewarded formats: how far the video has played, 0..1 (1 for the others).
    float progress = 1;
    bool closeButtonShown = false;
    bool rewardEarned = false;
};

/// A view a player sees now.
struct OnScreenView {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdPosition position = AdPosition::TopCenter;
};

class StandInAdNetwork : public AdNetworkService {
  public:
    /// `name` says which network it plays ("admob" or "max") in its log lines. Reads the
    /// environment's failure switches.
    explicit StandInAdNetwork(std::string name);

    void SetSdkKey(std::string key) override { m_sdkKey = std::move(key); }
    void Initialize(Done done) override;
    bool IsInitialized() const override { return m_initialized; }
    void OpenDebugger() override;
    void SetListener(AdFormat format, Listener listener) override;
    void CreateView(AdFormat format, std::string unitId, AdPosition position,
                    bool shown) override;
    bool HasView(AdFormat format) const override;
    void Load(AdFormat format, std::string unitId) override;
    bool IsReady(AdFormat format) const override;
    void Show(AdFormat format) override;
    void Hide(AdFormat format) override;
    void Destroy(AdFormat format) override;

    // --- behaviour -----------------------------------------------------------------------------
    void SetBehaviour(const AdNetworkBehaviour& behaviour, const AdScreenBehaviour& screen);
    const AdNetworkBehaviour& Behaviour() const { return m_behaviour; }
    const AdScreenBehaviour& Screen() const { return m_screen; }
    /// Every load fails, whatever the fill rate (PLANKFALL_AD_FAIL).
    void SetLoadsFail(bool fail) { m_loadsFail = fail; }
    /// Every full-screen display fails (PLANKFALL_AD_SHOW_FAIL).
    void SetDisplaysFail(bool fail) { m_displaysFail = fail; }
    /// The seed of the fill draws (the game's --seed).
    void SetSeed(std::uint32_t seed);

    // --- the player's side ------------------------------------------------------------------
    /// The open full-screen ad, if any.
    std::optional<OnScreenAd> ScreenAd() const;
    /// The view of the format when it is on screen with an ad in it.
    std::optional<OnScreenView> ScreenView(AdFormat format) const;
    /// Presses the close button; false when no ad is open or its button is not there yet.
    bool PressClose();
    /// Leaves the open ad at once, whatever it has played; false when none is open.
    bool Skip();
    /// Plays the open ad to its end (the reward of a rewarded format is earned, the close
    /// button appears); false when none is open.
    bool Finish();

    // --- what was asked (tests, print targets) ----------------------------------------------
    int DebuggerOpenCount() const { return m_debuggerOpens; }
    int LoadRequestCount(AdFormat format) const { return Slot(format).loadRequests; }
    int ShowRequestCount(AdFormat format) const { return Slot(format).showRequests; }
    const std::string& SdkKey() const { return m_sdkKey; }
    const std::string& NetworkName() const { return m_name; }

  private:
    struct FormatSlot {
        Listener listener;
        // Views.
        bool viewExists = false;
        bool viewShown = false;
        AdPosition position = AdPosition::TopCenter;
        // Both: the ad held (in the view, or to be shown full screen).
        bool held = false;
        bool loading = false;
        std::string unitId;
        /// Rises with every load, view and destroy, so an answer to an older request is dropped.
        std::uint64_t generation = 0;
        int loadRequests = 0;
        int showRequests = 0;
    };
    struct OpenAd {
        AdFormat format;
        std::string unitId;
        double openedAt = 0;
        bool rewardEarned = false;
        bool finished = false;
        bool closing = false;
        std::uint64_t id = 0;
    };

    FormatSlot& Slot(AdFormat f) { return m_slots[static_cast<int>(f)]; }
    const FormatSlot& Slot(AdFormat f) const { return m_slots[static_cast<int>(f)]; }
    /// Delivers `n` to the format's listener after `seconds` of real time, if this network still
    /// exists then.
    void Notify(float seconds, AdNotification n);
    AdNotification Make(AdNotificationKind kind, AdFormat format, const std::string& unitId,
                        std::string message = {}) const;
    void Paid(AdFormat format, const std::string& unitId, float seconds);
    bool Fills(AdFormat format);
    void EndVideo(std::uint64_t id);
    void Close();
    double Now() const;

    std::string m_name;
    std::string m_sdkKey;
    AdNetworkBehaviour m_behaviour;
    AdScreenBehaviour m_screen;
    std::array<FormatSlot, kAdFormatCount> m_slots{};
    std::optional<OpenAd> m_open;
    /// Between Show and the ad opening: a second Show is refused.
    bool m_opening = false;
    bool m_initialized = false;
    bool m_initializing = false;
    /// Loads asked for before the network started; sent when it has.
    std::vector<std::function<void()>> m_afterInit;
    bool m_loadsFail = false;
    bool m_displaysFail = false;
    int m_debuggerOpens = 0;
    std::uint32_t m_random = 0x2545F491u;
    std::uint64_t m_nextOpenId = 1;
    /// Answers still on their way check it, so a stand-in may go before the engine does.
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
};

/// The installed network when it is a stand-in, else nullptr.
StandInAdNetwork* AdmobStandIn();
StandInAdNetwork* MaxStandIn();

}  // namespace engine
