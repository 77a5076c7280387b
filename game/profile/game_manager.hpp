#pragma once
// The player's profile: balances, power-up counters, settings, the level counter, skins and
// sticks, each a static property bound to one key of the preference store. A read asks the store
// every time and a write goes to the store at once, so two callers always see the same value.
// Booleans are integer entries holding 1 or 0; only a stored 1 reads as true. Only the settings
// setters (and IsGameRepeating) flush.
//
// Three values live only while the program runs: the profile object's `currentLeveltype` and the
// static `SubLevelNumber` and `CurrentCollectedSticks`.

#include <string_view>

#include "game/flow/level_type.hpp"

namespace game {

class GameManager {
  public:
    /// The one profile object, made on first use; it lives until the process ends.
    static GameManager& Instance();

    /// Type of the level part being played.
    LevelType currentLeveltype = LevelType::Normal;
    /// Zero-based sub-level within the current level.
    static inline int SubLevelNumber = 0;
    /// Sticks earned in the level in progress.
    static inline int CurrentCollectedSticks = 0;
    /// The next load plays a level from its normal part. The part type and the part counter go
    /// back together: a counter left behind makes a later normal part lead to itself again.
    static void PlayNormalPartNext();

    // Currencies and counters (no flush).
    static int GoldenScrews();
    static void SetGoldenScrews(int value);
    static int SilverCards();
    static void SetSilverCards(int value);
    static int BlueCards();
    static void SetBlueCards(int value);
    static int HammerPowerUp();
    static void SetHammerPowerUp(int value);
    static int RemoveScrewPowerUp();
    static void SetRemoveScrewPowerUp(int value);
    static int UndoPowerUp();
    static void SetUndoPowerUp(int value);
    static int RestartPowerUp();
    static void SetRestartPowerUp(int value);

    // Settings (the booleans flush).
    static bool UseMusic();
    static void SetUseMusic(bool value);
    static bool UseSound();
    static void SetUseSound(bool value);
    static bool UseVibration();
    static void SetUseVibration(bool value);
    static int CurrentLanguage();
    static void SetCurrentLanguage(int value);

    /// A new profile starts with 100 sticks.
    static int Sticks();
    static void SetSticks(int value);

    // Level counter. A negative stored number (a damaged save) reads as the first level, 0, and
    // is stored as 0 with one warning.
    static int NormalLevelNumber();
    static void SetNormalLevelNumber(int value);
    /// Flushes.
    static bool IsGameRepeating();
    static void SetIsGameRepeating(bool value);

    // Skins: the selected entry and how many beyond the first are unlocked, per kind.
    static int CurrentCharacterSkin();
    static void SetCurrentCharacterSkin(int value);
    static int CharacterSkinUnlock();
    static void SetCharacterSkinUnlock(int value);
    static int CurrentBoardSkin();
    static void SetCurrentBoardSkin(int value);
    static int BoardSkinUnlock();
    static void SetBoardSkinUnlock(int value);
    static int CurrentNutSkin();
    static void SetCurrentNutSkin(int value);
    static int NutSkinUnlock();
    static void SetNutSkinUnlock(int value);
    static int CurrentBgSkin();
    static void SetCurrentBgSkin(int value);
    static int BgSkinUnlock();
    static void SetBgSkinUnlock(int value);

    /// Any integer key, no flush.
    static void SetValue(std::string_view name, int value);
    static int GetValue(std::string_view name, int defalutValue);
    /// The same as SetValue / GetValue.
    static void SetValue_(std::string_view name, int value);
    static int GetValue_(std::string_view name, int defalutValue);

  private:
    GameManager() = default;
};

}  // namespace game
