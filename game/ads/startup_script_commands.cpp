/*
 * Adds commands and print targets to a script driver so that a script can imitate device events
 * and read start-up state. Commands return an empty string on success and a usage message
 * otherwise; print targets return JSON, or nullopt when the object they ask about does not exist.
 * The lambdas capture nothing and look up the engine and services at each call.
 */
#include "game/ads/startup_script_commands.hpp"

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/device/address_opener.hpp"
#include "engine/device/reachability.hpp"
#include "engine/services/stand_in_consent.hpp"
#include "game/ads/ads_config_manager.hpp"

namespace game {

void RegisterStartupScriptCommands(engine::ScriptDriver& driver) {
    driver.AddCommand("app", [](const engine::ScriptDriver::Args& a) -> std::string {
        // The count is tested first, so a[0] is never read from an empty list.
        if (a.size() != 1 || (a[0] != "background" && a[0] != "foreground"))
            return "app: want 'background' or 'foreground'";
        engine::Engine::Current().SetPaused(a[0] == "background");
        return {};
    });
    driver.AddCommand("network", [](const engine::ScriptDriver::Args& a) -> std::string {
        if (a.size() != 1 || (a[0] != "online" && a[0] != "offline"))
            return "network: want 'online' or 'offline'";
        // "online" always reports a local network connection; no word selects another kind.
        engine::SetInternetReachability(
            a[0] == "online" ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                             : engine::NetworkReachability::NotReachable);
        return {};
    });
    driver.AddPrintTarget("consent-status", []() -> std::optional<nlohmann::json> {
        return nlohmann::json(std::string(engine::ConsentStatusName(engine::Consent().GetConsentStatus())));
    });
    driver.AddPrintTarget("consent-forms", []() -> std::optional<nlohmann::json> {
        const engine::StandInConsent* standIn = engine::ConsentStandIn();
        if (!standIn) return std::nullopt;
        return nlohmann::json(standIn->FormsShown());
    });
    driver.AddPrintTarget("opened-addresses", []() -> std::optional<nlohmann::json> {
        return nlohmann::json(engine::AddressOpener::Of(engine::Engine::Current()).Opened());
    });
    driver.AddPrintTarget("splash-wait", []() -> std::optional<nlohmann::json> {
        const AdsConfigManager* config = AdsConfigManager::Instance().Get();
        // No value until the ad settings' manager exists, so a script must ask after it has been
        // created.
        if (!config) return std::nullopt;
        return nlohmann::json(config->waitTime);
    });
}

}  // namespace game
