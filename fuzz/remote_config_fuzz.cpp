// The remote configuration as it reaches the game: the "server" file served by the stand-in,
// fetched and read back through the typed getters for every key it holds and every identifier
// the game asks for; and the designers' table of defaults (remote_config_defaults.json).
// The getters follow the service's loose typing, so whatever the file holds, an int is a whole
// number taken only when it fits, and a float is always finite.
#include <cmath>
#include <filesystem>
#include <fstream>
#include "engine/core/engine.hpp"
#include "engine/device/reachability.hpp"
#include "engine/services/stand_in_remote_config.hpp"
#include "fuzz_json_input.hpp"
#include "game/ads/ad_placeholders.hpp"
#include "game/ads/remote_config_defaults.hpp"

namespace {

std::filesystem::path ServerFile() {
    static const std::filesystem::path file = fuzz::ScratchFolder("remote") / "server.json";
    return file;
}

void ReadEveryWay(const engine::StandInRemoteConfig& config, const std::string& key) {
    (void)config.GetBool(key, false);
    (void)config.GetString(key, "");
    const std::int32_t i = config.GetInt(key, -7);
    (void)i;
    const float f = config.GetFloat(key, 0.5f);
    if (!std::isfinite(f)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine* eng = [] {
        engine::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        return new engine::Engine();
    }();
    {
        std::ofstream out(ServerFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::StandInRemoteConfig config(ServerFile());
    config.SetFetchFails(false);
    config.SetLatency(0);
    std::optional<bool> fetched;
    config.FetchConfigs({}, {}, [&](bool ok) { fetched = ok; });
    eng->RunFor(1.0f / 30);
    if (!fetched) std::abort();  // an answer always comes

    const std::optional<nlohmann::json> doc = fuzz::ReadInput(data, size, "server.json");
    if (*fetched != (doc && doc->is_object())) std::abort();
    if (*fetched) {
        for (auto it = doc->begin(); it != doc->end(); ++it) {
            ReadEveryWay(config, it.key());
            if (it->is_number_integer() && config.GetInt(it.key(), -7) != -7 &&
                config.GetInt(it.key(), -7) != it->get<std::int64_t>())
                std::abort();  // a whole number taken is taken exactly
        }
    }
    for (game::AD_Placeholders id : game::AllAdPlaceholders())
        ReadEveryWay(config, std::string(game::AD_PlaceholdersName(id)));

    if (doc) {
        const game::RemoteConfigDefaults defaults =
            game::ParseRemoteConfigDefaults(*doc, "remote_config_defaults.json");
        if (defaults.error.empty() &&
            defaults.variables.size() != static_cast<std::size_t>(game::kAdPlaceholderCount))
            std::abort();  // an accepted table has every identifier
    }
    return 0;
}
