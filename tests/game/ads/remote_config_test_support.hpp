#pragma once
// Shared by the remote configuration and ad facade tests: a table of all sixteen entries with
// known values, a server file with other values for each, and a manager made from a table.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "game/ads/ad_placeholders.hpp"
#include "game/ads/remote_config_manager.hpp"

namespace ads_test {

using game::AD_Placeholders;
using game::RemoteConfigVariable;
using game::RemoteConfigVariableType;

/// The scene's table: bools true except hideAllAds, interstitialCapTime 30,
/// adsShowAfterLevels 3, appVersion 1.
inline std::vector<RemoteConfigVariable> SceneTable() {
    std::vector<RemoteConfigVariable> table;
    for (AD_Placeholders id : game::AllAdPlaceholders()) {
        RemoteConfigVariable v;
        v.placeholderName = id;
        v.variableType = game::AD_PlaceholdersType(id);
        v.boolValue = id != AD_Placeholders::hideAllAds;
        if (id == AD_Placeholders::interstitialCapTime) v.integerValue = 30;
        if (id == AD_Placeholders::adsShowAfterLevels) v.integerValue = 3;
        if (id == AD_Placeholders::appVersion) v.integerValue = 1;
        table.push_back(v);
    }
    return table;
}

/// What the server holds: every bool the opposite of the scene's, the numbers 45, 2 and 7.
inline nlohmann::json ServerValues() {
    nlohmann::json server = nlohmann::json::object();
    for (const RemoteConfigVariable& v : SceneTable()) {
        const std::string key(game::AD_PlaceholdersName(v.placeholderName));
        if (v.variableType == RemoteConfigVariableType::BoolType) server[key] = !v.boolValue;
    }
    server["interstitialCapTime"] = 45;
    server["adsShowAfterLevels"] = 2;
    server["appVersion"] = 7;
    return server;
}

/// A manager object with `table` filled in before its creation step, as a scene builder does.
inline game::RemoteConfigManager* MakeManager(std::vector<RemoteConfigVariable> table,
                                              const char* name = "RemoteConfigManager") {
    engine::ConstructionScope scope;
    auto* manager = engine::CreateObject(name)->AddComponent<game::RemoteConfigManager>();
    manager->remoteConfigVariables = std::move(table);
    return manager;
}

/// The value a lookup of `id`'s own kind gives, as JSON, to compare whole tables at once.
inline nlohmann::json Lookup(const game::RemoteConfigManager& m, AD_Placeholders id) {
    switch (game::AD_PlaceholdersType(id)) {
        case RemoteConfigVariableType::BoolType:
            return m.GetRemoteConfigBoolValue(id);
        case RemoteConfigVariableType::IntegerType:
            return m.GetRemoteConfigIntegerValue(id);
        case RemoteConfigVariableType::FloatType:
            return m.GetRemoteConfigFloatValue(id);
        case RemoteConfigVariableType::StringType:
            return m.GetRemoteConfigStringValue(id);
    }
    return nullptr;
}

inline nlohmann::json AllLookups(const game::RemoteConfigManager& m) {
    nlohmann::json out = nlohmann::json::object();
    for (AD_Placeholders id : game::AllAdPlaceholders())
        out[std::string(game::AD_PlaceholdersName(id))] = Lookup(m, id);
    return out;
}

inline nlohmann::json TableValues(const std::vector<RemoteConfigVariable>& table) {
    nlohmann::json out = nlohmann::json::object();
    for (const RemoteConfigVariable& v : table) {
        const std::string key(game::AD_PlaceholdersName(v.placeholderName));
        if (v.variableType == RemoteConfigVariableType::BoolType) out[key] = v.boolValue;
        if (v.variableType == RemoteConfigVariableType::IntegerType) out[key] = v.integerValue;
    }
    return out;
}

}  // namespace ads_test
