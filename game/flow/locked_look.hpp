#pragma once
// The look of a button the player cannot use right now: a grey face, its pictures faded and a
// padlock on it, instead of the darkened face of a press. It follows the button's interactable
// flag every frame, so whoever locks or frees the button needs to know nothing of it.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace game {

class LockedLook : public engine::Component {
  public:
    engine::Ref<engine::Button> button;
    /// The button's face and the two pictures it shows, unlocked and locked.
    engine::Ref<engine::Image> face;
    engine::SpritePtr normalFace;
    engine::SpritePtr lockedFace;
    /// Pictures on the face that fade while it is locked (the power-up, its price).
    std::vector<engine::Ref<engine::Image>> pictures;
    engine::Ref<engine::SceneObject> padlock;

    /// The tint of the faded pictures.
    static constexpr engine::Color kFaded{0.8f, 0.8f, 0.8f, 0.55f};

    bool Locked() const { return m_locked; }

    void Awake() override;
    void LateUpdate() override;

  private:
    void Apply(bool locked);
    bool m_locked = false;
    bool m_applied = false;
};

}  // namespace game
