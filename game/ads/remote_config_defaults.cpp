#include "game/ads/remote_config_defaults.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <set>

namespace game {
namespace {

/// Why `value` cannot be an entry of `type`, or empty; fills `v` when it can.
std::string TakeValue(const nlohmann::json& value, RemoteConfigVariableType type,
                      RemoteConfigVariable& v) {
    switch (type) {
        case RemoteConfigVariableType::BoolType:
            if (!value.is_boolean()) return "the value must be true or false";
            v.boolValue = value.get<bool>();
            return {};
        case RemoteConfigVariableType::IntegerType:
            if (!value.is_number_integer() ||
                value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
                return "the value must be a whole number of 32 bits";
            v.integerValue = value.get<std::int32_t>();
            return {};
        case RemoteConfigVariableType::FloatType:
            if (!value.is_number()) return "the value must be a number";
            v.floatValue = value.get<float>();
            return {};
        case RemoteConfigVariableType::StringType:
            if (!value.is_string()) return "the value must be a text";
            v.stringValue = value.get<std::string>();
            return {};
    }
    return "unknown type";
}

}  // namespace

RemoteConfigDefaults ParseRemoteConfigDefaults(const nlohmann::json& table,
                                               const std::string& source) {
    RemoteConfigDefaults out;
    auto fail = [&](const std::string& what) {
        out.variables.clear();
        out.error = source + ": " + what;
        return out;
    };
    if (!table.is_array()) return fail("must hold an array of entries");
    std::set<AD_Placeholders> seen;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const nlohmann::json& e = table[i];
        const std::string at = "entry " + std::to_string(i);
        if (!e.is_object()) return fail(at + ": must be an object with name, type and value");
        if (!e.contains("name") || !e["name"].is_string())
            return fail(at + ": needs a \"name\" text");
        const std::string name = e["name"].get<std::string>();
        const std::string where = at + " (\"" + name + "\")";
        const auto id = AD_PlaceholdersFromName(name);
        if (!id) return fail(where + ": no remote configuration identifier has this name");
        if (!seen.insert(*id).second) return fail(where + ": the identifier is listed twice");
        if (!e.contains("type") || !e["type"].is_string())
            return fail(where + ": needs a \"type\" text");
        const auto type = RemoteConfigVariableTypeFromName(e["type"].get<std::string>());
        if (!type) return fail(where + ": the type must be bool, int, float or string");
        if (*type != AD_PlaceholdersType(*id)) {
            return fail(where + ": the type must be " +
                        std::string(RemoteConfigVariableTypeName(AD_PlaceholdersType(*id))) +
                        ", the kind the game reads it as");
        }
        if (!e.contains("value")) return fail(where + ": needs a \"value\"");
        RemoteConfigVariable v;
        v.placeholderName = *id;
        v.variableType = *type;
        if (std::string why = TakeValue(e["value"], *type, v); !why.empty())
            return fail(where + ": " + why);
        for (const auto& item : e.items()) {
            const std::string& key = item.key();
            if (key != "name" && key != "type" && key != "value")
                return fail(where + ": unknown field \"" + key + "\"");
        }
        out.variables.push_back(std::move(v));
    }
    for (AD_Placeholders id : AllAdPlaceholders()) {
        if (!seen.count(id))
            return fail("the entry for \"" + std::string(AD_PlaceholdersName(id)) +
                        "\" is missing");
    }
    return out;
}

RemoteConfigDefaults LoadRemoteConfigDefaults(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        RemoteConfigDefaults out;
        out.error = file.string() + ": cannot be read";
        return out;
    }
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (table.is_discarded()) {
        RemoteConfigDefaults out;
        out.error = file.string() + ": is not valid JSON";
        return out;
    }
    return ParseRemoteConfigDefaults(table, file.string());
}

}  // namespace game
