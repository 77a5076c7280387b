#pragma once
/// The puzzle's configuration asset: hole matching tolerance, the tilt of the view and the screw
/// pictures of each nut skin. Designer data, shared by the gameplay scene.

#include <vector>

#include "engine/render/sprite.hpp"

namespace game {

struct GameConfigSheet {
public:
    float _holeMatchingTolerance = 0.1f;
    float _screwPulledOffset = 0.3f;
    float _gameTiltOffset = 0.0f;
    std::vector<engine::SpritePtr> _upperSprite;
    std::vector<engine::SpritePtr> _lowerSprite;

    float HoleMatchingTolerance() const { return _holeMatchingTolerance; }
    float ScrewPulledOffset() const { return _screwPulledOffset; }
    float GameTiltOffset() const { return _gameTiltOffset; }
    const std::vector<engine::SpritePtr>& UpperSprites() const { return _upperSprite; }
    const std::vector<engine::SpritePtr>& LowerSprites() const { return _lowerSprite; }
};

}  // namespace game
