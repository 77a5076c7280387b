#pragma once
/// A coloured screw of the sorting mini game: seated in a hole or lifted, and driven into another
/// hole with a short move.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween.hpp"
#include "game/minigame/minigame_color.hpp"

namespace game::minigame {

class HoleHandler;

class ScrewHandler : public engine::Component {
  public:
    /// Seconds a push takes to carry the screw to its new hole.
    static constexpr float kPushSeconds = 0.25f;

    /// The hole the screw sits in, or is moving to.
    engine::Ref<HoleHandler> hole;
    /// Scene data.
    Color color = Color::Yellow;
    /// Found among the children at creation: plays the lifted and seated looks.
    engine::Ref<engine::Animator> animator;
    /// Found among the children at creation: drawn one step higher while lifted.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void Awake() override;

    void Pull();
    /// Back into its own hole when `target` is none; otherwise into `target`.
    void Push(HoleHandler* target);
    bool IsLifted() const { return m_lifted; }

  private:
    bool m_lifted = false;
    engine::Tween m_move;
};

}  // namespace game::minigame
