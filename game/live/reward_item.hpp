#pragma once
// The records of a reward calendar and of the prize wheel, set by the designer: one reward
// (`RewardsData`) and one calendar day (`RewardItem`).

#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite.hpp"
#include "game/profile/reward_type.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct RewardsData {
    RewardType Type = RewardType::GoldScrew;
    /// For the currency kinds; the look kinds grant one unlock.
    int rewardAmount = 0;
    engine::SpritePtr rewardSprite;
    /// Where the calendar tile shows the picture and the amount (the wheel leaves them unset).
    engine::Ref<engine::Image> rewardimage;
    engine::Ref<engine::Text> rewardAmountText;
};

struct RewardItem {
    /// The store key of the day's claimed flag; a day without one is not drawn.
    std::string dayName;
    /// The day's rewards.
    std::vector<RewardsData> rewardsCount{RewardsData{}};
    /// The day's tile: its image shows the state, its third child is the claimed mark.
    engine::Ref<engine::SceneObject> rewardUiObject;
    engine::Ref<engine::Text> dayNameText;
    /// Set when the tile is drawn as claimed.
    bool isClaimed = false;
    /// What a rewarded video grants after this day's claim.
    RewardType bonusRewardType = RewardType::GoldScrew;
    engine::SpritePtr bonusRewardSprite;
    int bonusRewardAmount = 0;
};

}  // namespace game
