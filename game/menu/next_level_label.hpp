#pragma once
// The Play button's caption: "Level 7" for the level the next game plays, in the current
// language. It reads the profile's level counter each time it becomes active and follows
// language changes while active.

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace game {

class NextLevelLabel : public engine::Component {
  public:
    /// Scene data: the text it writes; unset, the one on the same object.
    engine::Ref<engine::Text> currentText;

    void UpdateText();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::ListenerId m_listener = 0;
};

}  // namespace game
