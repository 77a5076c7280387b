#pragma once
// One entry of the level chest's reward cycle, set by the designer.

#include "engine/render/sprite.hpp"
#include "game/profile/reward_type.hpp"

namespace game {

struct ChestReward {
    RewardType rewardType = RewardType::GoldScrew;
    /// For the three currencies; the look kinds always grant one unlock.
    int rewardAmount = 0;
    /// Shown in the reward popup.
    engine::SpritePtr rewardIcon;
};

}  // namespace game
