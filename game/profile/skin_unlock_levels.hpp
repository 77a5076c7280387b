#pragma once
// The level counts at which a completed level unlocks the next screw character. The level end
// grants them and the skin store's lock message names them, so the two read the one list: entry
// 2 of the screw page opens at the first of these, entry 3 at the second, and so on.

#include <array>

namespace game {

/// Values of NormalLevelNumber (the next level to play, 0-based) just after a level is won.
inline constexpr std::array<int, 11> kCharacterUnlockLevels = {2,  5,  10, 15, 20, 25,
                                                               30, 35, 40, 45, 50};

}  // namespace game
