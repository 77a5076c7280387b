/*
 * Turns the designers' JSON table into a checked list of entries, or into one error message and no
 * entries. Loading reads the file and hands the parsed JSON to the parser, which walks the array
 * in order and stops at the first fault. Each entry passes its name, duplicate, type, value and
 * unknown-field checks before it is added; a last pass looks for identifiers that had no entry.
 */
#include "game/ads/remote_config_defaults.hpp"

#include <limits>
#include <set>

#include "engine/content/json_file.hpp"

namespace game {
namespace {

/// Why `value` cannot be an entry of `type`, or empty; fills `v` when it can.
std::string TakeValue(const nlohmann::json& value, RemoteConfigVariableType type,
                      RemoteConfigVariable& v) {
    // An empty text means success here, so each good case returns {} after filling the one member
    // that belongs to its type; the other value members of the entry stay untouched.
    switch (type) {
        case RemoteConfigVariableType::BoolType:
            if (!value.is_boolean()) return "the value must be true or false";
            v.boolValue = value.get<bool>();
            return {};
        case RemoteConfigVariableType::IntegerType: {
            // Read as signed 64 bits first: a huge unsigned number must not wrap into range.
            const std::optional<std::int64_t> n = engine::JsonWholeNumber(value);
            // The empty optional is tested before it is dereferenced. 2147483648 fits the 64-bit
            // read but exceeds the 32-bit maximum of 2147483647, so it is refused with its own
            // text in the message.
            if (!n || *n < std::numeric_limits<std::int32_t>::min() ||
                *n > std::numeric_limits<std::int32_t>::max())
                return "the value must be a whole number of 32 bits, not " + value.dump();
            v.integerValue = static_cast<std::int32_t>(*n);
            return {};
        }
        case RemoteConfigVariableType::FloatType: {
            const std::optional<float> f = engine::JsonFloat(value);
            if (!f)
                return "the value must be a number that fits a 32-bit float, not " + value.dump();
            v.floatValue = *f;
            return {};
        }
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
    // Drops the entries gathered so far, so a caller never gets half a table along with an error.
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
        // The lookups find an entry by identifier alone and read the member of their own type, so
        // a type that differs from the readers' would leave them with a value nobody filled in.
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
        // The three known fields are present by now, so whatever else turns up, such as a misspelt
        // extra key, is refused instead of being silently ignored.
        for (const auto& item : e.items()) {
            const std::string& key = item.key();
            if (key != "name" && key != "type" && key != "value")
                return fail(where + ": unknown field \"" + key + "\"");
        }
        out.variables.push_back(std::move(v));
    }
    // Duplicates and unknown names were refused above, so absence is the one thing left to check;
    // the first identifier missing is the one reported.
    for (AD_Placeholders id : AllAdPlaceholders()) {
        if (!seen.count(id))
            return fail("the entry for \"" + std::string(AD_PlaceholdersName(id)) +
                        "\" is missing");
    }
    return out;
}

RemoteConfigDefaults LoadRemoteConfigDefaults(const std::filesystem::path& file) {
    RemoteConfigDefaults out;
    // On failure the reader's message is already in out.error, and the list is still empty.
    const std::optional<nlohmann::json> table = engine::ReadJsonFile(file, out.error);
    if (!table) return out;
    return ParseRemoteConfigDefaults(*table, file.string());
}

}  // namespace game
