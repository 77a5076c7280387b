/*
 * Gives test scripts a view of the ads, analytics and remote configuration. It chains the two
 * other ad command registrations on the same driver, then adds two print targets of its own. Each
 * is a lambda that finds its source when a script prints it, so registration may come before the
 * manager or the service exists.
 */
#include "game/ads/ads_script_commands.hpp"

#include <string>

#include "engine/automation/script_driver.hpp"
#include "engine/services/stand_in_analytics.hpp"
#include "game/ads/ad_script_commands.hpp"
#include "game/ads/remote_config_manager.hpp"
#include "game/ads/startup_script_commands.hpp"

namespace game {

void RegisterAdsScriptCommands(engine::ScriptDriver& driver) {
    RegisterAdScriptCommands(driver);
    RegisterStartupScriptCommands(driver);
    driver.AddPrintPrefix("events", [](std::string_view name) -> std::optional<nlohmann::json> {
        // Only the stand-in keeps what it was sent.
        const engine::StandInAnalytics* analytics = engine::AnalyticsStandIn();
        if (!analytics) return std::nullopt;
        return nlohmann::json(analytics->CountOf(name));
    });
    driver.AddPrintPrefix("config", [](std::string_view key) -> std::optional<nlohmann::json> {
        const RemoteConfigManager* rc = RemoteConfigManager::Instance().Get();
        const auto id = AD_PlaceholdersFromName(key);
        if (!rc || !id) return std::nullopt;
        // The identifier's declared type picks the getter, so a boolean key prints as a JSON
        // boolean and an integer key as a number, not as text.
        switch (AD_PlaceholdersType(*id)) {
            case RemoteConfigVariableType::BoolType:
                return nlohmann::json(rc->GetRemoteConfigBoolValue(*id));
            case RemoteConfigVariableType::IntegerType:
                return nlohmann::json(rc->GetRemoteConfigIntegerValue(*id));
            case RemoteConfigVariableType::FloatType:
                return nlohmann::json(rc->GetRemoteConfigFloatValue(*id));
            case RemoteConfigVariableType::StringType:
                return nlohmann::json(rc->GetRemoteConfigStringValue(*id));
        }
        return std::nullopt;
    });
}

}  // namespace game
