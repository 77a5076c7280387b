#pragma once
/// The tap input of the sorting mini game: a tap on a screw lifts it, a tap on an empty hole
/// drives the lifted screw in there, and anything else seats the lifted screw back.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"

namespace game::minigame {

class ScrewHandler;
class HoleHandler;

class ScrewClicker : public engine::Component {
  public:
    engine::Ref<engine::Camera> camera;
    /// The layers searched for screws and holes.
    engine::LayerMask targetLayerMask;
    engine::Ref<ScrewHandler> currentPulledScrew;
    /// Raised when a screw is sent into a hole, before its move ends (the current engine's).
    static engine::Event<>& OnScrewPushed();
    engine::Ref<engine::AudioSource> source;
    std::shared_ptr<const engine::AudioClip> PullScrew;
    std::shared_ptr<const engine::AudioClip> PushScrew;
    engine::Ref<engine::ParticleSystem> clickParticles;
    /// Taps are handled only while set.
    bool InputCheck = true;

    void EnableInput(bool con) { InputCheck = con; }
    void Update() override;
    /// The tap rule at world point `p`, as a pointer press there would run it.
    void TapAt(engine::Vec2 p);

  private:
    void OnScrew(ScrewHandler& screw);
    void OnHole(HoleHandler& hole);
    /// Seats the lifted screw, if any, back in its own hole, without a sound.
    void SeatLiftedBack();
    void Play(const std::shared_ptr<const engine::AudioClip>& clip);
};

}  // namespace game::minigame
