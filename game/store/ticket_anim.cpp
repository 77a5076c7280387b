/*
 * Plays a reward as a stream of icons and counts a balance text up as they land. GiveReward
 * gathers the starting balance, picture, text and sound for the reward type into one Run, and the
 * FlyIn coroutine then sends the icons out in turn. Coroutine and landing callbacks share that
 * Run, which lives until the last of them lets go of it.
 */
#include "game/store/ticket_anim.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "game/profile/game_manager.hpp"

namespace game {

/// One fly-in's running values, shared by its routine and its icons' landings.
struct TicketAnim::Run {
    // Starts at the balance and grows by valueToAdd per landing, whether or not the value is
    // shown.
    int counter = 0;
    int valueToAdd = 1;
    int rewardAmount = 0;
    int startingAmount = 0;
    engine::Ref<engine::Text> text;
    engine::SpritePtr sprite;
    std::shared_ptr<const engine::AudioClip> clip;
    std::function<void()> completeAction;
};

int TicketAnim::StepFor(int amount) {
    if (amount <= 10) return 1;
    // Single precision and the current rounding mode (to nearest, halves to even), as designed.
    return static_cast<int>(std::lrint(static_cast<float>(amount) / 10.0f));
}

void TicketAnim::GiveReward(RewardType rewardType, int amount,
                            std::function<void()> completeAction) {
    auto run = std::make_shared<Run>();
    switch (rewardType) {
        case RewardType::GoldScrew:
            run->startingAmount = GameManager::GoldenScrews();
            run->sprite = screwSprite;
            run->text = screwText;
            run->clip = screwClip;
            break;
        case RewardType::SilverTicket:
            run->startingAmount = GameManager::SilverCards();
            run->sprite = silverSprite;
            run->text = silverText;
            run->clip = silverTicket;
            break;
        case RewardType::BlueTicket:
            run->startingAmount = GameManager::BlueCards();
            run->sprite = blueSprite;
            run->text = blueText;
            run->clip = blueTicket;
            break;
        default:
            return;
    }
    run->rewardAmount = amount;
    run->counter = run->startingAmount;
    run->valueToAdd = StepFor(amount);
    run->completeAction = std::move(completeAction);
    StartCoroutine(FlyIn(std::move(run)));
}

engine::Routine TicketAnim::FlyIn(std::shared_ptr<Run> run) {
    // An amount of 3 sends three icons and 25 sends ten; zero or less sends none, yet the
    // completion action still runs after the closing wait.
    const int icons = std::clamp(run->rewardAmount, 0, 10);
    for (int i = 0; i < icons; ++i) {
        engine::SceneObject* icon = nullptr;
        if (imageTemplate) {
            engine::ConstructionScope scope;
            icon = imageTemplate.build(Owner());
        }
        if (icon) {
            if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = run->sprite;
            icon->SetActive(true);
            // Drawn beneath the icons already out.
            icon->GetTransform().SetSiblingIndex(0);
            // Read before it is zeroed, as this is the size the pop-up grows back to.
            const engine::Vec3 scale = icon->GetTransform().LocalScale();
            icon->GetTransform().SetLocalScale({0, 0, 0});
            engine::Tweens::Scale(&icon->GetTransform(), scale, time);
        }
        // The icon may be destroyed during the wait, so it is held by Ref and checked again; a
        // round without an icon still takes its `time` but adds nothing to the counter.
        const engine::Ref<engine::SceneObject> iconRef(icon);
        co_await engine::WaitForSeconds(time);
        if (!iconRef || iconRef->IsDestroyPending()) continue;
        icon = iconRef.Get();
        engine::Transform* t = &icon->GetTransform();
        engine::Tweens::Scale(t, 0.2f, 0.1f);
        const engine::Vec3 to =
            run->text ? run->text->GetTransform().Position() : t->Position();
        engine::Tweens::Move(t, to, 0.2f)
            .OnComplete([run, iconRef, source = sfx] {
                run->counter += run->valueToAdd;
                // From 100 with a reward of 35 the step is 4: the eighth landing shows 132, the
                // ninth reaches 136 and is held back, since the total is 135.
                if (run->counter < run->startingAmount + run->rewardAmount && run->text) {
                    run->text->text = std::to_string(run->counter);
                }
                if (source) source->PlayOneShot(run->clip);
                if (iconRef) engine::Destroy(iconRef.Get());
            });
    }
    // The last icon may still be in flight for 0.2 s; the longer wait lets it land first, so that
    // no running value is written over the final balance.
    co_await engine::WaitForSeconds(time + 0.2f);
    if (run->completeAction) run->completeAction();
}

}  // namespace game
