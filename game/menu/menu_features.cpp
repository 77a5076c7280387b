/*
 * Keeps one replaceable lookup function per feature manager and runs it afresh on each request, so
 * no manager pointer is cached here.
 */
#include "game/menu/menu_features.hpp"

#include <utility>

#include "engine/core/engine_local.hpp"

namespace game {
namespace {

// Each engine finds its own features.
struct Lookups {
    MenuFeatures::RaceLookup race;
    MenuFeatures::MasterPassLookup masterPass;
    MenuFeatures::TrophyLeagueLookup trophyLeague;
};
// Returned by reference so that the setter's assignment lands in the stored slot, not in a copy.
MenuFeatures::RaceLookup& RaceSlot() {
    return engine::EngineLocal<Lookups>().race;
}
MenuFeatures::MasterPassLookup& MasterPassSlot() {
    return engine::EngineLocal<Lookups>().masterPass;
}
MenuFeatures::TrophyLeagueLookup& TrophyLeagueSlot() {
    return engine::EngineLocal<Lookups>().trophyLeague;
}

}  // namespace

// The test comes first because calling an empty std::function throws; the second pair of
// parentheses runs the lookup, which may itself return null.
RaceManagerApi* MenuFeatures::Race() { return RaceSlot() ? RaceSlot()() : nullptr; }
MasterPassApi* MenuFeatures::MasterPass() { return MasterPassSlot() ? MasterPassSlot()() : nullptr; }
TrophyLeagueApi* MenuFeatures::TrophyLeague() {
    return TrophyLeagueSlot() ? TrophyLeagueSlot()() : nullptr;
}

void MenuFeatures::SetRaceLookup(RaceLookup lookup) { RaceSlot() = std::move(lookup); }
void MenuFeatures::SetMasterPassLookup(MasterPassLookup lookup) {
    MasterPassSlot() = std::move(lookup);
}
// Replaces any earlier lookup.
void MenuFeatures::SetTrophyLeagueLookup(TrophyLeagueLookup lookup) {
    TrophyLeagueSlot() = std::move(lookup);
}

}  // namespace game
