/*
 * Keeps one replaceable lookup function for each manager and runs it afresh on every request, so a
 * manager that appears or goes away later is noticed without registering again.
 */
#include "game/ads/ad_managers.hpp"

#include "engine/core/engine_local.hpp"

namespace game {
namespace {
// Each engine finds its own managers.
struct Lookups {
    AdManagers::AdmobLookup admob;
    AdManagers::MaxLookup max;
    AdManagers::ConfigLookup config;
};
// Returns a reference into the engine's own storage, so the setter can assign through it.
AdManagers::AdmobLookup& Admobs() {
    return engine::EngineLocal<Lookups>().admob;
}
AdManagers::MaxLookup& Maxes() {
    return engine::EngineLocal<Lookups>().max;
}
AdManagers::ConfigLookup& Configs() {
    return engine::EngineLocal<Lookups>().config;
}
}  // namespace

AdmobAdsManagerApi* AdManagers::Admob() {
    // The first call fetches the stored function, the second pair of parentheses runs it. An empty
    // function must be tested first, since calling one throws.
    return Admobs() ? Admobs()() : nullptr;
}
MaxMediationManagerApi* AdManagers::Max() {
    return Maxes() ? Maxes()() : nullptr;
}
AdsConfigManagerApi* AdManagers::Config() {
    return Configs() ? Configs()() : nullptr;
}

void AdManagers::SetAdmobLookup(AdmobLookup lookup) {
    Admobs() = std::move(lookup);
}
void AdManagers::SetMaxLookup(MaxLookup lookup) {
    Maxes() = std::move(lookup);
}
void AdManagers::SetConfigLookup(ConfigLookup lookup) {
    Configs() = std::move(lookup);
}

}  // namespace game
