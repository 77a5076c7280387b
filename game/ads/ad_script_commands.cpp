#include "game/ads/ad_script_commands.hpp"

#include <stdexcept>
#include <string>

#include "engine/automation/script_driver.hpp"
#include "engine/core/log.hpp"
#include "engine/services/stand_in_ad_network.hpp"
#include "engine/services/stand_in_attribution.hpp"
#include "game/ads/admob_ads_manager.hpp"
#include "game/ads/kvt_ads_manager.hpp"
#include "game/ads/max_mediation_manager.hpp"

namespace game {
namespace {

using engine::AdFormat;
using engine::StandInAdNetwork;

StandInAdNetwork* OpenNetwork() {
    for (StandInAdNetwork* n : {engine::MaxStandIn(), engine::AdmobStandIn()})
        if (n && n->ScreenAd()) return n;
    return nullptr;
}

StandInAdNetwork* NetworkNamed(std::string_view name) {
    if (name == "admob") return engine::AdmobStandIn();
    if (name == "max") return engine::MaxStandIn();
    return nullptr;
}

// Compares against AdFormatName for each value from 0 up, so there is no second list of names to
// keep in step. This relies on the enum values being contiguous from zero.
std::optional<AdFormat> FormatNamed(std::string_view name) {
    for (int i = 0; i < engine::kAdFormatCount; ++i) {
        const auto f = static_cast<AdFormat>(i);
        if (engine::AdFormatName(f) == name) return f;
    }
    return std::nullopt;
}

/// "admob.banner" -> the manager's state of that format.
std::optional<nlohmann::json> ManagerState(std::string_view key) {
    // Splits at the first dot: "max.rewarded" has it at index 3, giving network "max" and format
    // "rewarded".
    const auto dot = key.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view network = key.substr(0, dot);
    const std::optional<AdFormat> format = FormatNamed(key.substr(dot + 1));
    if (!format) return std::nullopt;
    if (network == "admob") {
        // Reads the registered instance directly; Instance() could search the scene and register
        // what it finds, and a print should not change state.
        const AdmobAdsManager* m = AdmobAdsManager::instance().Get();
        if (!m) return std::nullopt;
        switch (*format) {
            case AdFormat::Banner: return AdsViewStateName(m->admobBannerViewState);
            // This manager runs its adaptive banner in the network's MRec slot, so that state
            // answers for the format.
            case AdFormat::MRec: return AdsViewStateName(m->admobAdaptiveViewState);
            case AdFormat::RewardedInterstitial:
                return AdsViewStateName(m->rewardedInterstitialViewState);
            case AdFormat::AppOpen: return AdsViewStateName(m->admobOpenAppViewState);
            // Formats this manager keeps no state for, such as "admob.rewarded", get no answer.
            default: return std::nullopt;
        }
    }
    if (network == "max") {
        const MaxMediationManager* m = MaxMediationManager::instance().Get();
        if (!m) return std::nullopt;
        switch (*format) {
            case AdFormat::Banner: return AdsViewStateName(m->BannerViewState);
            case AdFormat::MRec: return AdsViewStateName(m->MRecViewState);
            case AdFormat::Interstitial: return AdsViewStateName(m->InterstitialViewState);
            case AdFormat::Rewarded: return AdsViewStateName(m->RewardedViewState);
            case AdFormat::AppOpen: return AdsViewStateName(m->AppOpenViewState);
            default: return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

// The handlers capture nothing and find networks and managers when they run, so registration does
// not depend on those existing yet.
void RegisterAdScriptCommands(engine::ScriptDriver& driver) {
    driver.AddCommand("ad", [](const engine::ScriptDriver::Args& a) -> std::string {
        if (a.size() == 2 && (a[0] == "mrec" || a[0] == "hide-mrec")) {
            const bool show = a[0] == "mrec";
            if (a[1] == "admob") {
                AdmobAdsManager* m = AdmobAdsManager::Instance();
                if (!m) return "ad " + a[0] + ": there is no direct network manager";
                // The manager may still return early (no connection, no identifier, format
                // switched off); the command reports only that the request was made.
                if (show) m->RequestAndShowAdaptiveBanner();
                else m->HideAdaptiveBanner();
                return {};
            }
            if (a[1] == "max") {
                MaxMediationManager* m = MaxMediationManager::Instance();
                if (!m) return "ad " + a[0] + ": there is no mediation manager";
                if (show) m->ShowMRec();
                else m->HideMRec();
                return {};
            }
            return "ad " + a[0] + ": no network named '" + a[1] + "' (admob or max)";
        }
        if (a.size() == 4 && a[0] == "fill") {
            StandInAdNetwork* n = NetworkNamed(a[1]);
            if (!n) return "ad fill: no stand-in network named '" + a[1] + "' (admob or max)";
            const std::optional<AdFormat> f = FormatNamed(a[2]);
            if (!f) return "ad fill: no ad format named '" + a[2] + "'";
            float rate = 0;
            try {
                std::size_t used = 0;
                // stof stops at the first character it cannot use: "0.5x" yields 0.5 with 3 of 4
                // characters used. Comparing the count turns that into the same error as a word
                // with no number.
                rate = std::stof(a[3], &used);
                if (used != a[3].size()) throw std::invalid_argument(a[3]);
            } catch (const std::exception&) {
                return "ad fill: '" + a[3] + "' is not a number";
            }
            // Written as a negated range so that NaN, which stof accepts as "nan", is refused too.
            if (!(rate >= 0 && rate <= 1)) return "ad fill: the fill rate must be 0 to 1";
            // Changes one rate in a copy and hands the whole back with the current screen
            // settings, so the other formats and timings stay as they were.
            engine::AdNetworkBehaviour behaviour = n->Behaviour();
            behaviour.Of(*f).fillRate = rate;
            n->SetBehaviour(behaviour, n->Screen());
            return {};
        }
        // The ad test panel's two requests that no screen of the game makes yet.
        if (a.size() == 1 && a[0] == "rewarded-interstitial") {
            KVT_AdsManager::ShowRewardedInterstitial(
                [] { engine::Log("RewardedInterRewardGiven"); },
                [] { engine::Log("RewardedInterRewardSkip"); }, nullptr);
            return {};
        }
        if (a.size() == 1 && a[0] == "app-open") {
            KVT_AdsManager::ShowAppOpen();
            return {};
        }
        // Also catches an empty argument list, which makes a[0] valid in everything below.
        if (a.size() != 1)
            return "ad needs one of close, skip, finish, fill NETWORK FORMAT RATE, mrec NETWORK, "
                   "hide-mrec NETWORK, rewarded-interstitial, app-open";
        // A null result is refused inside each known action, so a misspelt action is reported as
        // unknown even when no ad is open.
        StandInAdNetwork* n = OpenNetwork();
        if (a[0] == "close") {
            if (!n) return "ad close: no ad is on screen";
            if (!n->PressClose()) return "ad close: the ad's close button is not shown yet";
            return {};
        }
        if (a[0] == "skip") {
            if (!n) return "ad skip: no ad is on screen";
            n->Skip();
            return {};
        }
        if (a[0] == "finish") {
            if (!n) return "ad finish: no ad is on screen";
            n->Finish();
            return {};
        }
        return "ad: unknown action '" + a[0] + "' (close, skip, finish, mrec, hide-mrec)";
    });
    driver.AddPrintTarget("ad-screen", []() -> std::optional<nlohmann::json> {
        StandInAdNetwork* n = OpenNetwork();
        // JSON null is a real answer, "no ad is open", whereas nullopt would mean the target has
        // no value.
        if (!n) return nlohmann::json(nullptr);
        return nlohmann::json(n->NetworkName() + "." +
                              std::string(engine::AdFormatName(n->ScreenAd()->format)));
    });
    driver.AddPrintTarget("ad-close-button", []() -> std::optional<nlohmann::json> {
        StandInAdNetwork* n = OpenNetwork();
        if (!n) return std::nullopt;
        return nlohmann::json(n->ScreenAd()->closeButtonShown);
    });
    driver.AddPrintPrefix("ad-state", [](std::string_view key) { return ManagerState(key); });
    driver.AddPrintPrefix("ad-view", [](std::string_view key) -> std::optional<nlohmann::json> {
        const auto dot = key.find('.');
        if (dot == std::string_view::npos) return std::nullopt;
        StandInAdNetwork* n = NetworkNamed(key.substr(0, dot));
        const std::optional<AdFormat> f = FormatNamed(key.substr(dot + 1));
        // A format that is not a view gets no answer here; false is kept for a view that is not on
        // screen.
        if (!n || !f || !engine::IsViewFormat(*f)) return std::nullopt;
        return nlohmann::json(n->ScreenView(*f).has_value());
    });
    driver.AddPrintPrefix("ad-debugger", [](std::string_view key) -> std::optional<nlohmann::json> {
        StandInAdNetwork* n = NetworkNamed(key);
        if (!n) return std::nullopt;
        return nlohmann::json(n->DebuggerOpenCount());
    });
    driver.AddPrintTarget("revenue-reports", []() -> std::optional<nlohmann::json> {
        const engine::StandInAttribution* a = engine::AttributionStandIn();
        // No service gives no answer, which keeps it apart from a count of 0.
        if (!a) return std::nullopt;
        return nlohmann::json(a->Reports().size());
    });
}

}  // namespace game
