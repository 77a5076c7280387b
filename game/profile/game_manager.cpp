/*
 * Binds the profile's properties to integer entries of the preference store, with no cached copy
 * in between. Two macros generate the plain getter and setter pairs, and the level number is
 * written out by hand because its getter also repairs the entry. Integer writes stay pending until
 * something flushes the store, which the boolean setters do.
 */
#include "game/profile/game_manager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace game {

namespace {

int ReadInt(std::string_view key, int def) {
    return engine::Prefs().GetInt(key, def);
}
void WriteInt(std::string_view key, int value) {
    engine::Prefs().SetInt(key, value);
}

bool ReadBool(std::string_view key, bool def) {
    return engine::Prefs().GetInt(key, def ? 1 : 0) == 1;
}
void WriteBoolAndFlush(std::string_view key, bool value) {
    engine::Prefs().SetInt(key, value ? 1 : 0);
    engine::Prefs().Flush();
}

}  // namespace

// The local static is built on the first call, and the language makes that safe even with several
// threads calling.
GameManager& GameManager::Instance() {
    static GameManager instance;
    return instance;
}

// #Name turns the property name into the key, so renaming a property also changes the key and
// leaves values saved under the old one unread.
#define PROFILE_INT(Name, def)               \
    int GameManager::Name() {                \
        return ReadInt(#Name, def);          \
    }                                        \
    void GameManager::Set##Name(int value) { \
        WriteInt(#Name, value);              \
    }

// UseMusic with default true reads as true until a value is stored; after that only a stored 1
// does.
#define PROFILE_BOOL(Name, def)               \
    bool GameManager::Name() {                \
        return ReadBool(#Name, def);          \
    }                                         \
    void GameManager::Set##Name(bool value) { \
        WriteBoolAndFlush(#Name, value);      \
    }

// Every property's key is its own name.
PROFILE_INT(GoldenScrews, 0)
PROFILE_INT(SilverCards, 0)
PROFILE_INT(BlueCards, 0)
PROFILE_INT(HammerPowerUp, 0)
PROFILE_INT(RemoveScrewPowerUp, 0)
PROFILE_INT(UndoPowerUp, 0)
PROFILE_INT(RestartPowerUp, 0)
PROFILE_BOOL(UseMusic, true)
PROFILE_BOOL(UseSound, true)
PROFILE_BOOL(UseVibration, true)
PROFILE_INT(CurrentLanguage, 0)
PROFILE_INT(Sticks, 100)
PROFILE_BOOL(IsGameRepeating, true)
PROFILE_INT(CurrentCharacterSkin, 0)
PROFILE_INT(CharacterSkinUnlock, 0)
PROFILE_INT(CurrentBoardSkin, 0)
PROFILE_INT(BoardSkinUnlock, 0)
PROFILE_INT(CurrentNutSkin, 0)
PROFILE_INT(NutSkinUnlock, 0)
PROFILE_INT(CurrentBgSkin, 0)
PROFILE_INT(BgSkinUnlock, 0)

int GameManager::NormalLevelNumber() {
    // An absent key gives 0, so a new profile takes the early return without a warning.
    const int stored = ReadInt("NormalLevelNumber", 0);
    if (stored >= 0) return stored;
    // A damaged save: the player starts over at the first level rather than at no level at all.
    // The repair is stored, so the warning is given once.
    engine::LogWarning("NormalLevelNumber holds " + std::to_string(stored) +
                       ", which is no level; playing from the first level");
    WriteInt("NormalLevelNumber", 0);
    return 0;
}
// Stores any value unchecked; a negative one is replaced by 0 at the next read.
void GameManager::SetNormalLevelNumber(int value) {
    WriteInt("NormalLevelNumber", value);
}

void GameManager::PlayNormalPartNext() {
    Instance().currentLeveltype = LevelType::Normal;
    SubLevelNumber = 0;
}

#undef PROFILE_INT
#undef PROFILE_BOOL

// Shares the key space of the named properties: SetValue("Sticks", 5) makes Sticks() return 5.
void GameManager::SetValue(std::string_view name, int value) {
    WriteInt(name, value);
}
int GameManager::GetValue(std::string_view name, int defalutValue) {
    return ReadInt(name, defalutValue);
}
void GameManager::SetValue_(std::string_view name, int value) {
    WriteInt(name, value);
}
int GameManager::GetValue_(std::string_view name, int defalutValue) {
    return ReadInt(name, defalutValue);
}

}  // namespace game
