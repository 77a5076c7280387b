#pragma once

namespace game {

/// What the rest of the scene learns about the level that was loaded.
struct ExtraInfo {
    /// The level number shown to the player, 1-based.
    int levelNumber = 0;
};

}  // namespace game
