/*
 * Plays an ad network in-process: Load and Show take requests, and their outcomes reach the
 * format's listener later as notifications scheduled on ServiceDispatch. Each format has a slot
 * with its listener, unit, loaded ad and view state, while m_open is shared, so one full-screen ad
 * is up at a time. Such an ad goes from Load to Show, then through PressClose or Skip to Hidden,
 * and needs a new Load afterwards. A view must be created before it is loaded. The JSON parsers
 * supply the latencies, fill rates and revenue that drive all this.
 */
#include "engine/services/stand_in_ad_network.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/content/json_file.hpp"
#include "engine/core/command_line.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/core/log.hpp"
#include "engine/device/reachability.hpp"
#include "engine/services/service_dispatch.hpp"
#include "engine/services/service_failures.hpp"

namespace engine {
namespace {

constexpr AdFormat kAllFormats[] = {AdFormat::Banner,       AdFormat::MRec,
                                    AdFormat::Interstitial, AdFormat::Rewarded,
                                    AdFormat::RewardedInterstitial, AdFormat::AppOpen};

bool IsRewardedFormat(AdFormat f) {
    return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}

bool Online() {
    return InternetReachability() != NetworkReachability::NotReachable;
}

/// Reads one number entry of `object` into `out` when present: finite, within [lo, hi].
std::string ReadNumber(const nlohmann::json& object, const char* key, const std::string& where,
                       double lo, double hi, float& out) {
    auto it = object.find(key);
    // An absent key is no error: the empty result means success and `out` keeps its default.
    if (it == object.end()) return {};
    if (!it->is_number()) return where + "." + key + ": must be a number";
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream s;
        s << where << "." << key << ": " << it->dump() << " is outside " << lo << " to " << hi;
        return s.str();
    }
    out = static_cast<float>(v);
    return {};
}

// Returns a message for the first key outside `known`, so a misspelt setting is reported instead
// of silently leaving the default in force.
std::string UnknownKey(const nlohmann::json& object, const std::string& where,
                       std::initializer_list<std::string_view> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (std::string_view k : known) found = found || it.key() == k;
        if (!found) return (where.empty() ? "" : where + ".") + it.key() + ": unknown entry";
    }
    return {};
}

// Entries may be left out and then keep their defaults. A failure can leave `f` partly filled,
// which does no harm because ParseAdNetworkSettings works on a local copy.
std::string ParseFormat(const nlohmann::json& j, const std::string& where, AdFormatBehaviour& f) {
    if (!j.is_object()) return where + ": must be an object";
    if (auto e = UnknownKey(j, where, {"fillRate", "loadLatency", "displayFails", "revenueMicros"});
        !e.empty())
        return e;
    if (auto e = ReadNumber(j, "fillRate", where, 0, 1, f.fillRate); !e.empty()) return e;
    if (auto e = ReadNumber(j, "loadLatency", where, 0, 600, f.loadLatency); !e.empty()) return e;
    if (auto it = j.find("displayFails"); it != j.end()) {
        if (!it->is_boolean()) return where + ".displayFails: must be true or false";
        f.displayFails = it->get<bool>();
    }
    if (auto it = j.find("revenueMicros"); it != j.end()) {
        // The JSON type must be an integer, so 5.0 is refused just as -1 is.
        if (!it->is_number_integer() || it->get<std::int64_t>() < 0)
            return where + ".revenueMicros: must be a whole number, 0 or more";
        f.revenueMicros = it->get<std::int64_t>();
    }
    return {};
}

// Walks the keys of one network object: two are settings of the network itself, and any other must
// be the name of an ad format. The first error ends the walk.
std::string ParseNetwork(const nlohmann::json& j, const std::string& where,
                         AdNetworkBehaviour& n) {
    if (!j.is_object()) return where + ": must be an object";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const std::string at = where + "." + key;
        if (key == "initLatency") {
            // Given the whole object and not the entry, because ReadNumber looks the key up itself
            // and builds the path for its message.
            if (auto e = ReadNumber(j, "initLatency", where, 0, 600, n.initLatency); !e.empty())
                return e;
            continue;
        }
        if (key == "servingNetwork") {
            if (!it->is_string() || it->get_ref<const std::string&>().empty())
                return at + ": must be a non-empty text";
            n.servingNetwork = it->get<std::string>();
            continue;
        }
        bool isFormat = false;
        for (AdFormat f : kAllFormats) {
            // Format entries are matched by AdFormatName, so "app_open" in the settings selects
            // AdFormat::AppOpen.
            if (key != AdFormatName(f)) continue;
            isFormat = true;
            if (auto e = ParseFormat(*it, at, n.Of(f)); !e.empty()) return e;
        }
        if (!isFormat) return at + ": unknown entry";
    }
    return {};
}

}  // namespace

// These texts are also the keys ParseNetwork accepts, so changing one changes the settings format
// and stops existing files from loading.
constexpr auto kAdFormatNames =
    engine::MakeEnumNames<AdFormat>({{AdFormat::Banner, "banner"},
                                     {AdFormat::MRec, "mrec"},
                                     {AdFormat::Interstitial, "interstitial"},
                                     {AdFormat::Rewarded, "rewarded"},
                                     {AdFormat::RewardedInterstitial, "rewarded_interstitial"},
                                     {AdFormat::AppOpen, "app_open"}},
                                    "banner");
static_assert(kAdFormatNames.Covers(AdFormat::AppOpen), "every value needs its name");

std::string_view AdFormatName(AdFormat format) {
    return kAdFormatNames.Name(format);
}

// A second set of texts for the same enum: Make puts these into adInfo.AdFormat, while the
// settings and the log use the lower-case names.
constexpr auto kAdFormatLabels =
    engine::MakeEnumNames<AdFormat>({{AdFormat::Banner, "BANNER"},
                                     {AdFormat::MRec, "MREC"},
                                     {AdFormat::Interstitial, "INTER"},
                                     {AdFormat::Rewarded, "REWARDED"},
                                     {AdFormat::RewardedInterstitial, "REWARDED_INTER"},
                                     {AdFormat::AppOpen, "APPOPEN"}},
                                    "BANNER");
static_assert(kAdFormatLabels.Covers(AdFormat::AppOpen), "every value needs its name");

std::string_view AdFormatLabel(AdFormat format) {
    return kAdFormatLabels.Name(format);
}

constexpr auto kAdPositionNames =
    engine::MakeEnumNames<AdPosition>({{AdPosition::TopLeft, "top left"},
                                       {AdPosition::TopCenter, "top centre"},
                                       {AdPosition::TopRight, "top right"},
                                       {AdPosition::Centered, "centred"},
                                       {AdPosition::CenterLeft, "centre left"},
                                       {AdPosition::CenterRight, "centre right"},
                                       {AdPosition::BottomLeft, "bottom left"},
                                       {AdPosition::BottomCenter, "bottom centre"},
                                       {AdPosition::BottomRight, "bottom right"}},
                                      "top centre");
static_assert(kAdPositionNames.Covers(AdPosition::BottomRight), "every value needs its name");

std::string_view AdPositionName(AdPosition position) {
    return kAdPositionNames.Name(position);
}

constexpr auto kAdNotificationKindNames = engine::MakeEnumNames<AdNotificationKind>(
    {{AdNotificationKind::Loaded, "loaded"},
     {AdNotificationKind::LoadFailed, "load failed"},
     {AdNotificationKind::Displayed, "displayed"},
     {AdNotificationKind::DisplayFailed, "display failed"},
     {AdNotificationKind::Clicked, "clicked"},
     {AdNotificationKind::ImpressionRecorded, "impression recorded"},
     {AdNotificationKind::Hidden, "hidden"},
     {AdNotificationKind::RewardEarned, "reward earned"},
     {AdNotificationKind::Paid, "paid"}},
    "loaded");
static_assert(kAdNotificationKindNames.Covers(AdNotificationKind::Paid),
              "every value needs its name");

std::string_view AdNotificationKindName(AdNotificationKind kind) {
    return kAdNotificationKindNames.Name(kind);
}

// All or nothing: values are gathered in `s` and moved to `out` only after the last entry has
// passed, so a bad entry leaves the caller's settings as they were.
std::string ParseAdNetworkSettings(const nlohmann::json& json, AdNetworkSettings& out) {
    if (!json.is_object()) return "must hold one object with \"screen\", \"admob\" and \"max\"";
    AdNetworkSettings s;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key == "admob" || key == "max") {
            if (auto e = ParseNetwork(*it, key, key == "admob" ? s.admob : s.max); !e.empty())
                return e;
        } else if (key == "screen") {
            const nlohmann::json& j = *it;
            if (!j.is_object()) return "screen: must be an object";
            if (auto e = UnknownKey(j, "screen",
                                    {"showLatency", "closeLatency", "closeButtonAfter",
                                     "videoSeconds"});
                !e.empty())
                return e;
            AdScreenBehaviour& sc = s.screen;
            // The three delays share one range; 700 for showLatency gives "screen.showLatency: 700
            // is outside 0 to 600".
            for (auto [name, field] : {std::pair{"showLatency", &sc.showLatency},
                                       std::pair{"closeLatency", &sc.closeLatency},
                                       std::pair{"closeButtonAfter", &sc.closeButtonAfter}}) {
                if (auto e = ReadNumber(j, name, "screen", 0, 600, *field); !e.empty()) return e;
            }
            // A video of no length would pay its reward the moment it opens.
            if (auto e = ReadNumber(j, "videoSeconds", "screen", 0.1, 600, sc.videoSeconds);
                !e.empty())
                return e;
        } else {
            return key + ": unknown entry";
        }
    }
    out = std::move(s);
    return {};
}

std::string LoadAdNetworkSettings(const std::filesystem::path& file, AdNetworkSettings& out) {
    std::string error;
    const std::optional<nlohmann::json> json = ReadJsonFile(file, error);
    if (!json) return error;
    // Parser messages name only the entry, so the file is put in front of them; an error from
    // ReadJsonFile is passed on unchanged.
    if (std::string e = ParseAdNetworkSettings(*json, out); !e.empty()) return file.string() + ": " + e;
    return {};
}

// The failure switches are read once, here; changing the environment later does not affect an
// existing network.
StandInAdNetwork::StandInAdNetwork(std::string name) : m_name(std::move(name)) {
    const ServiceFailures failures = ServiceFailuresFromEnvironment();
    m_loadsFail = failures.adLoadsFail;
    m_displaysFail = failures.adDisplaysFail;
}

double StandInAdNetwork::Now() const {
    return Engine::Current().GetClock().realTime;
}

// Calls already scheduled keep their delay. A load under way takes its fill rate, and its revenue
// if it is paid, from the new values, because those are read when it is answered.
void StandInAdNetwork::SetBehaviour(const AdNetworkBehaviour& behaviour,
                                    const AdScreenBehaviour& screen) {
    m_behaviour = behaviour;
    m_screen = screen;
}

void StandInAdNetwork::SetSeed(std::uint32_t seed) {
    // The generator in Fills only shifts and xors, so a state of 0 would stay 0 forever; a zero
    // seed is replaced by a fixed non-zero one.
    m_random = seed ? seed : 0x2545F491u;
}

// Decides whether a load finds an ad, from a sequence that the seed makes repeatable.
bool StandInAdNetwork::Fills(AdFormat format) {
    const float rate = m_behaviour.Of(format).fillRate;
    // Only a rate strictly between 0 and 1 draws, so the sure cases never move the sequence.
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    // One xorshift step; the order of the three shifts is part of the sequence.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // Compares a draw from 0 to 9999 with the scaled rate: at 0.25, draws 0 to 2499 fill and 2500
    // upwards do not.
    return static_cast<float>(m_random % 10000u) < rate * 10000.0f;
}

void StandInAdNetwork::Initialize(Done done) {
    if (m_initialized) {
        // Still answered through the dispatcher, so `done` never runs inside the call to
        // Initialize.
        ServiceDispatch::Get().After(0, [done = std::move(done)] { if (done) done(); });
        return;
    }
    m_initializing = true;
    // The scheduled call captures `this` but may outlive the network. The weak pointer expires
    // with m_life, and the call then returns before touching any member; the other scheduled calls
    // use the same guard.
    std::weak_ptr<bool> life = m_life;
    ServiceDispatch::Get().After(m_behaviour.initLatency, [this, life, done = std::move(done)] {
        if (life.expired()) return;
        // Set before `done` runs, so a Load made inside it goes straight out instead of joining
        // m_afterInit.
        m_initialized = true;
        m_initializing = false;
        if (done) done();
        std::vector<std::function<void()>> waiting;
        // Emptied before the walk, so each waiting request is sent once and the list being walked
        // cannot change.
        waiting.swap(m_afterInit);
        for (auto& request : waiting) request();
    });
}

void StandInAdNetwork::OpenDebugger() {
    ++m_debuggerOpens;
    Log("ad network " + m_name + ": test-mode debugger opened");
}

// One listener per format: a new one replaces the old, and an empty one silences the format.
void StandInAdNetwork::SetListener(AdFormat format, Listener listener) {
    Slot(format).listener = std::move(listener);
}

// Fills in what all notifications share. Revenue and adValue keep their defaults here; Paid sets
// them.
AdNotification StandInAdNetwork::Make(AdNotificationKind kind, AdFormat format,
                                      const std::string& unitId, std::string message) const {
    AdNotification n;
    n.kind = kind;
    n.format = format;
    n.adUnitId = unitId;
    n.message = std::move(message);
    n.adInfo.AdUnitIdentifier = unitId;
    n.adInfo.AdFormat = std::string(AdFormatLabel(format));
    n.adInfo.NetworkName = m_behaviour.servingNetwork;
    return n;
}

// The way to a listener for every notification. Even with 0 seconds it goes through the
// dispatcher, so no handler runs inside the call that caused it.
void StandInAdNetwork::Notify(float seconds, AdNotification n) {
    std::weak_ptr<bool> life = m_life;
    ServiceDispatch::Get().After(seconds, [this, life, n = std::move(n)] {
        if (life.expired()) return;
        // The listener is looked up when the answer arrives: a later subscription hears it.
        if (const Listener& l = Slot(n.format).listener) {
            const Listener copy = l;  // the handler may replace it
            copy(n);
        }
    });
}

// Reports one impression as two notifications that carry the same revenue setting's unit and
// format, with the amount only in the second.
void StandInAdNetwork::Paid(AdFormat format, const std::string& unitId, float seconds) {
    AdNotification n = Make(AdNotificationKind::Paid, format, unitId);
    const std::int64_t micros = m_behaviour.Of(format).revenueMicros;
    n.adValue.Value = micros;
    n.adValue.CurrencyCode = "USD";
    n.adValue.Precision = AdValue::PrecisionType::Estimated;
    // Value stays in millionths while Revenue is in whole dollars: 12500 micros become 0.0125.
    n.adInfo.Revenue = static_cast<double>(micros) / 1000000.0;
    // Scheduled before the paid notification with the same delay, and ties run in scheduling
    // order, so the impression is heard first.
    Notify(seconds, AdNotification(Make(AdNotificationKind::ImpressionRecorded, format, unitId)));
    Notify(seconds, std::move(n));
}

void StandInAdNetwork::CreateView(AdFormat format, std::string unitId, AdPosition position,
                                  bool shown) {
    if (!IsViewFormat(format)) {
        LogWarning("ad network " + m_name + ": " + std::string(AdFormatName(format)) +
                   " has no view");
        return;
    }
    FormatSlot& s = Slot(format);
    // Makes the answer of any load begun for an earlier view stale, so it cannot fill the new one.
    ++s.generation;
    s.viewExists = true;
    s.viewShown = shown;
    s.position = position;
    s.unitId = std::move(unitId);
    // A new view starts empty, even when it replaces one that had an ad; it needs its own Load.
    s.held = false;
    s.loading = false;
}

bool StandInAdNetwork::HasView(AdFormat format) const {
    return Slot(format).viewExists;
}

// Starts a load in two stages: `request` waits out the network's start if need be, then `answer`
// decides the outcome after the load latency.
void StandInAdNetwork::Load(AdFormat format, std::string unitId) {
    FormatSlot& s = Slot(format);
    if (IsViewFormat(format) && !s.viewExists) {
        LogWarning("ad network " + m_name + ": load of a " + std::string(AdFormatName(format)) +
                   " without its view");
        return;
    }
    ++s.loadRequests;
    // The answer carries this number and is ignored if the slot has moved on. Two quick loads
    // therefore give one answer, that of the second.
    const std::uint64_t generation = ++s.generation;
    s.loading = true;
    // A view keeps its current ad while a refresh is under way, but a full-screen format stops
    // being ready at once.
    if (!IsViewFormat(format)) s.held = false;
    s.unitId = std::move(unitId);
    // Copied for the answer, which must report the unit that was asked for.
    const std::string unit = s.unitId;
    std::weak_ptr<bool> life = m_life;
    auto answer = [this, life, format, generation, unit] {
            if (life.expired()) return;
            FormatSlot& slot = Slot(format);
            if (slot.generation != generation) return;  // replaced or destroyed meanwhile
            slot.loading = false;
            std::string why;
            // Checked when the request reaches the network, as a real round trip would.
            if (unit.empty()) why = "no ad unit identifier";
            else if (!Online()) why = "no network connection";
            else if (m_loadsFail || !Fills(format)) why = "no fill";
            if (!why.empty()) {
                Notify(0, Make(AdNotificationKind::LoadFailed, format, unit, why));
                return;
            }
            slot.held = true;
            Notify(0, Make(AdNotificationKind::Loaded, format, unit,
                           "stand-in " + m_name + " response for " + unit));
            // A visible view is paid as soon as it fills; a hidden one is paid by Show when it
            // appears. A refresh of a visible view pays again.
            if (IsViewFormat(format) && slot.viewShown) Paid(format, unit, 0);
        };
    auto request = [this, life, format, answer] {
        if (life.expired()) return;
        // The latency counts from here and not from Load: with 2 s to start and 1 s to load, a
        // request made 0.5 s into the start is answered at about 3 s.
        ServiceDispatch::Get().After(m_behaviour.Of(format).loadLatency, answer);
    };
    // A request made while the network is starting waits for it, as the real kits queue them.
    if (m_initialized) request();
    else m_afterInit.push_back(request);
}

// For a full-screen format this turns false as soon as Show accepts the ad, before it appears.
bool StandInAdNetwork::IsReady(AdFormat format) const {
    const FormatSlot& s = Slot(format);
    if (IsViewFormat(format)) return s.viewExists && s.held;
    return s.held;
}

// Makes a view visible, or opens a full-screen ad after the show latency. A full-screen request
// that cannot be met is answered with DisplayFailed after that same latency.
void StandInAdNetwork::Show(AdFormat format) {
    FormatSlot& s = Slot(format);
    ++s.showRequests;
    if (IsViewFormat(format)) {
        if (!s.viewExists) return;
        // A repeated Show of a visible view is not a new impression and pays nothing; Hide
        // followed by Show pays again.
        const bool wasOnScreen = s.viewShown && s.held;
        s.viewShown = true;
        if (!wasOnScreen && s.held) Paid(format, s.unitId, 0);
        return;
    }
    const std::string unit = s.unitId;
    const float latency = m_screen.showLatency;
    if (!s.held) {
        Notify(latency, Make(AdNotificationKind::DisplayFailed, format, unit, "no ad is loaded"));
        return;
    }
    // m_opening covers the gap between an accepted Show and the moment m_open is set; without it
    // two ads could be accepted in that gap.
    if (m_open || m_opening) {
        Notify(latency, Make(AdNotificationKind::DisplayFailed, format, unit,
                             "another ad is on screen"));
        return;
    }
    if (m_displaysFail || m_behaviour.Of(format).displayFails) {
        // The ad stays held: a display failure does not use it up.
        Notify(latency, Make(AdNotificationKind::DisplayFailed, format, unit,
                             "the ad could not be displayed"));
        return;
    }
    // Used up on acceptance, so a second Show fails with "no ad is loaded" unless another load has
    // finished.
    s.held = false;
    m_opening = true;
    // Identifies this showing, so that a timer left over from a closed ad cannot act on the one
    // that follows.
    const std::uint64_t id = m_nextOpenId++;
    std::weak_ptr<bool> life = m_life;
    ServiceDispatch::Get().After(latency, [this, life, format, unit, id] {
        if (life.expired()) return;
        m_opening = false;
        // Now() is read when the ad opens, so the show latency does not count towards the seconds
        // shown.
        m_open = OpenAd{format, unit, Now(), false, false, false, id};
        Notify(0, Make(AdNotificationKind::Displayed, format, unit));
        Paid(format, unit, 0);
        if (IsRewardedFormat(format)) {
            std::weak_ptr<bool> life2 = m_life;
            // The video is timed from the opening; closing the ad early does not cancel this call,
            // and EndVideo ignores it.
            ServiceDispatch::Get().After(m_screen.videoSeconds, [this, life2, id] {
                if (!life2.expired()) EndVideo(id);
            });
        }
    });
}

// Reached from the video timer and from Finish, whichever comes first. The checks let only the
// first call through, so a showing earns its reward at most once.
void StandInAdNetwork::EndVideo(std::uint64_t id) {
    if (!m_open || m_open->id != id || m_open->finished || m_open->closing) return;
    m_open->finished = true;
    if (IsRewardedFormat(m_open->format) && !m_open->rewardEarned) {
        m_open->rewardEarned = true;
        Notify(0, Make(AdNotificationKind::RewardEarned, m_open->format, m_open->unitId));
    }
}

// Keeps the loaded ad, so a later Show needs no new Load. Full-screen formats are left alone.
void StandInAdNetwork::Hide(AdFormat format) {
    if (IsViewFormat(format)) Slot(format).viewShown = false;
}

void StandInAdNetwork::Destroy(AdFormat format) {
    FormatSlot& s = Slot(format);
    // Cancels a load under way, whose answer then reaches no listener. The listener stays, and so
    // does a full-screen ad already open, since m_open is not touched.
    ++s.generation;
    s.held = false;
    s.loading = false;
    if (IsViewFormat(format)) {
        s.viewExists = false;
        s.viewShown = false;
    }
}

std::optional<OnScreenAd> StandInAdNetwork::ScreenAd() const {
    // A closing ad is no longer reported, although m_open stays set and makes Show refuse others
    // until the close latency has passed.
    if (!m_open || m_open->closing) return std::nullopt;
    OnScreenAd ad;
    ad.format = m_open->format;
    ad.adUnitId = m_open->unitId;
    ad.secondsShown = Now() - m_open->openedAt;
    ad.rewardEarned = m_open->rewardEarned;
    switch (m_open->format) {
        case AdFormat::Rewarded:
        case AdFormat::RewardedInterstitial:
            // 3 s into a 10 s video gives 0.3. The cap holds it at 1 if the clock passes the end
            // before EndVideo has run.
            ad.progress = m_open->finished
                              ? 1.0f
                              : static_cast<float>(std::min(1.0, ad.secondsShown /
                                                                     m_screen.videoSeconds));
            // Tied to the finished flag and not to the clock, so PressClose cannot close a
            // rewarded ad before EndVideo has run.
            ad.closeButtonShown = m_open->finished;
            break;
        case AdFormat::Interstitial:
            // Finish brings the button out early; otherwise it appears after closeButtonAfter
            // seconds.
            ad.closeButtonShown = m_open->finished || ad.secondsShown >= m_screen.closeButtonAfter;
            break;
        default:
            ad.closeButtonShown = true;
            break;
    }
    return ad;
}

std::optional<OnScreenView> StandInAdNetwork::ScreenView(AdFormat format) const {
    const FormatSlot& s = Slot(format);
    // A view counts as on screen only when it exists, is shown and holds an ad; a visible view
    // still waiting for its first ad gives no value.
    if (!IsViewFormat(format) || !s.viewExists || !s.viewShown || !s.held) return std::nullopt;
    return OnScreenView{format, s.unitId, s.position};
}

// Needs an open ad that is not closing yet, since m_open is dereferenced unchecked; PressClose and
// Skip make sure of it through ScreenAd.
void StandInAdNetwork::Close() {
    // Set at once, so a second press, a skip or the end of the video does nothing during the close
    // latency.
    m_open->closing = true;
    const AdFormat format = m_open->format;
    const std::string unit = m_open->unitId;
    const std::uint64_t id = m_open->id;
    std::weak_ptr<bool> life = m_life;
    ServiceDispatch::Get().After(m_screen.closeLatency, [this, life, format, unit, id] {
        if (life.expired()) return;
        // Freed before Hidden is sent, so its handler can show the next ad straight away.
        if (m_open && m_open->id == id) m_open.reset();
        Notify(0, Make(AdNotificationKind::Hidden, format, unit));
    });
}

// Behaves as the player's press: it is refused until the ad shows its close button.
bool StandInAdNetwork::PressClose() {
    const std::optional<OnScreenAd> ad = ScreenAd();
    if (!ad || !ad->closeButtonShown) return false;
    Close();
    return true;
}

// Closes without waiting for the button. A rewarded ad skipped before its video ends earns
// nothing, because EndVideo then finds it closing.
bool StandInAdNetwork::Skip() {
    if (!ScreenAd()) return false;
    Close();
    return true;
}

// Jumps to the end of the ad but leaves it open: a rewarded format earns its reward through
// EndVideo, the others only gain their close button.
bool StandInAdNetwork::Finish() {
    if (!ScreenAd()) return false;
    if (IsRewardedFormat(m_open->format)) EndVideo(m_open->id);
    else m_open->finished = true;
    return true;
}

}  // namespace engine
