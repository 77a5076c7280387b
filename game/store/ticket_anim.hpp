#pragma once
// Currency arriving on screen: a reward of golden screws, silver or blue tickets plays as a
// stream of up to ten icons that pop up one after another beneath the ones before, fly to the
// matching balance counter and tick it up with a sound as each lands. The counter shows only the
// running values below the total; when the stream is over the caller's completion action credits
// the reward and writes the final balance. The fly-in never changes the profile: it only reads
// the balance it starts counting from, when GiveReward is called.
//
// Icon animations and waits run on game time. Two fly-ins started close together run side by
// side. Removing the object ends its fly-ins without running their completion actions.

#include <functional>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/text.hpp"
#include "game/profile/reward_type.hpp"

namespace game {

class TicketAnim : public engine::Component {
  public:
    // --- scene data ---------------------------------------------------------------------------
    /// One flying icon is made from it per step; its root carries an image.
    engine::Prefab imageTemplate;
    engine::Ref<engine::Text> screwText;
    engine::Ref<engine::Text> silverText;
    engine::Ref<engine::Text> blueText;
    engine::SpritePtr screwSprite;
    engine::SpritePtr silverSprite;
    engine::SpritePtr blueSprite;
    engine::Ref<engine::AudioSource> sfx;
    std::shared_ptr<const engine::AudioClip> screwClip;
    std::shared_ptr<const engine::AudioClip> silverTicket;
    std::shared_ptr<const engine::AudioClip> blueTicket;
    /// Seconds of game time: one icon's pop-up, and the pause between icons.
    float time = 0.21f;

    /// Starts the fly-in of `amount` of `rewardType` and returns at once; `completeAction` (may be
    /// empty) runs when it is over. A type other than golden screws, silver or blue tickets does
    /// nothing at all, and its completion action never runs.
    void GiveReward(RewardType rewardType, int amount, std::function<void()> completeAction);

    /// The counter step per landed icon for `amount`: 1 up to 10, else amount / 10 rounded to the
    /// nearest whole number with halves to the even one (25 gives 2, 35 gives 4).
    static int StepFor(int amount);

  private:
    struct Run;
    engine::Routine FlyIn(std::shared_ptr<Run> run);
};

}  // namespace game
