#pragma once
// The remote configuration table as the designers fill it: content/remote_config_defaults.json,
// an array with one entry per identifier,
//     [ {"name": "canShowBanner", "type": "bool", "value": true}, ... ]
// Its values are what the lookups return until the first fetch ever completes.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/ads/remote_config_variable.hpp"

namespace game {

struct RemoteConfigDefaults {
    std::vector<RemoteConfigVariable> variables;
    /// One message naming the file, the entry and what is wrong; empty when the table is good.
    std::string error;
};

/// Reads and checks the table: every identifier exactly once, with the type its readers use and
/// a value of that type.
RemoteConfigDefaults LoadRemoteConfigDefaults(const std::filesystem::path& file);
/// The same on parsed JSON; `source` names it in the message.
RemoteConfigDefaults ParseRemoteConfigDefaults(const nlohmann::json& table,
                                               const std::string& source);

}  // namespace game
