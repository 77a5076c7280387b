/*
 * Maps each league value to one entry of the engine's key-value store. Nothing is cached here, so
 * each getter asks the store again. The flags go through ExtendedPrefs, the counters straight to
 * the store as integers, and the start time through the stored-time helpers. Getter and setter of
 * a value must use the same key text.
 */
#include "game/live/trophy_league_prefs.hpp"

#include "engine/prefs/prefs_store.hpp"
#include "game/profile/extended_prefs.hpp"

namespace game {
namespace {

int GetInt(const char* key, int absent) { return engine::Prefs().GetInt(key, absent); }
// The counters are written without a flush: they reach the device with the next flag change or
// any other flush, as the rest of the profile's balances do.
void SetInt(const char* key, int value) { engine::Prefs().SetInt(key, value); }

}  // namespace

bool TrophyLeaguePrefs::IsLeagueAvailable() { return ExtendedPrefs::GetBool("IsLeagueAvailable"); }
void TrophyLeaguePrefs::SetIsLeagueAvailable(bool value) {
    ExtendedPrefs::SetBool("IsLeagueAvailable", value);
}
bool TrophyLeaguePrefs::IsLeagueStarted() { return ExtendedPrefs::GetBool("IsLeagueStarted"); }
void TrophyLeaguePrefs::SetIsLeagueStarted(bool value) {
    ExtendedPrefs::SetBool("IsLeagueStarted", value);
}
// The key begins with a small "i", unlike the other flags. Changing its spelling would cut the
// game off from the value already saved on a device.
bool TrophyLeaguePrefs::isLeagueResultAvailable() {
    return ExtendedPrefs::GetBool("isLeagueResultAvailable");
}
void TrophyLeaguePrefs::SetisLeagueResultAvailable(bool value) {
    ExtendedPrefs::SetBool("isLeagueResultAvailable", value);
}
bool TrophyLeaguePrefs::IsLeagueSet() { return ExtendedPrefs::GetBool("IsLeagueSet"); }
void TrophyLeaguePrefs::SetIsLeagueSet(bool value) { ExtendedPrefs::SetBool("IsLeagueSet", value); }
// A profile with no entry reads as tier 1, which is index 0 of the tier list, so the index
// PlayerLeague - 1 does not fall below zero on a first run.
int TrophyLeaguePrefs::PlayerLeague() { return GetInt("PlayerLeague", 1); }
void TrophyLeaguePrefs::SetPlayerLeague(int value) { SetInt("PlayerLeague", value); }
int TrophyLeaguePrefs::PlayerBadges() { return GetInt("PlayerBadges", 0); }
// Set a count before the flag that belongs with it: the flag's flush then carries both, while a
// count written after the flag waits for a later flush.
void TrophyLeaguePrefs::SetPlayerBadges(int value) { SetInt("PlayerBadges", value); }
int TrophyLeaguePrefs::PlayerBadgesGameplay() { return GetInt("PlayerBadgesGameplay", 0); }
void TrophyLeaguePrefs::SetPlayerBadgesGameplay(int value) {
    SetInt("PlayerBadgesGameplay", value);
}
bool TrophyLeaguePrefs::IsBadgesSet() { return ExtendedPrefs::GetBool("IsBadgesSet"); }
void TrophyLeaguePrefs::SetIsBadgesSet(bool value) { ExtendedPrefs::SetBool("IsBadgesSet", value); }

std::optional<StoredTimePoint> TrophyLeaguePrefs::LeagueStartTime() {
    return LoadStoredTime(kLeagueStartTime);
}
void TrophyLeaguePrefs::SetLeagueStartTime(StoredTimePoint t) {
    SaveStoredTime(kLeagueStartTime, t);
}
// Looks only for the key, so it is also true for a stored text that LeagueStartTime cannot read
// and reports as none.
bool TrophyLeaguePrefs::HasLeagueStartTime() { return engine::Prefs().HasKey(kLeagueStartTime); }
void TrophyLeaguePrefs::DeleteLeagueStartTime() { engine::Prefs().DeleteKey(kLeagueStartTime); }

}  // namespace game
