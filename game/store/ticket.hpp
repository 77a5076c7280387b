#pragma once
// A single ticket picture that, each time its object is shown, plays its appear sound, grows to
// 0.3 of its scale, flies to a target point, plays its drop sound and removes itself 0.3 s later.
// It runs on real time, so it plays on while the game's time is paused.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

class Ticket : public engine::Component {
  public:
    // Scene data.
    /// Seconds of real time of the growth, and again of the flight.
    float scaleDuration = 0.4f;
    /// The point it flies to.
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::AudioSource> source;
    std::shared_ptr<const engine::AudioClip> appearClip;
    std::shared_ptr<const engine::AudioClip> dropClicp;

    void OnEnable() override;

  private:
    engine::Routine RemoveAfterDrop();
};

}  // namespace game
