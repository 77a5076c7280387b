/*
 * Keeps one replaceable lookup per feature manager and runs it afresh on each request, so no
 * manager pointer is cached here. The slots are function-local statics, built on first use, so a
 * setter may run even during another file's static initialisation.
 */
#include "game/menu/menu_features.hpp"

#include <utility>

namespace game {
namespace {

MenuFeatures::RaceLookup& RaceSlot() {
    static MenuFeatures::RaceLookup lookup;
    return lookup;
}
MenuFeatures::MasterPassLookup& MasterPassSlot() {
    static MenuFeatures::MasterPassLookup lookup;
    return lookup;
}
MenuFeatures::TrophyLeagueLookup& TrophyLeagueSlot() {
    static MenuFeatures::TrophyLeagueLookup lookup;
    return lookup;
}

}  // namespace

// The slot is tested first because calling an empty std::function throws; an installed lookup may
// itself return null.
RaceManagerApi* MenuFeatures::Race() { return RaceSlot() ? RaceSlot()() : nullptr; }
MasterPassApi* MenuFeatures::MasterPass() { return MasterPassSlot() ? MasterPassSlot()() : nullptr; }
TrophyLeagueApi* MenuFeatures::TrophyLeague() {
    return TrophyLeagueSlot() ? TrophyLeagueSlot()() : nullptr;
}

void MenuFeatures::SetRaceLookup(RaceLookup lookup) { RaceSlot() = std::move(lookup); }
void MenuFeatures::SetMasterPassLookup(MasterPassLookup lookup) {
    MasterPassSlot() = std::move(lookup);
}
void MenuFeatures::SetTrophyLeagueLookup(TrophyLeagueLookup lookup) {
    TrophyLeagueSlot() = std::move(lookup);
}

}  // namespace game
