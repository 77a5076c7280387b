#pragma once
/// The tap input of the puzzle: a tap on a hole lifts its screw or drives the lifted screw in.

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"

namespace game {

class ScrewHandler;
class HoleHandler;

class ScrewClicker : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;
    engine::LayerMask targetLayerMask;
    engine::Ref<ScrewHandler> currentPulledScrew;
    engine::Ref<engine::AudioSource> pullScrew;
    engine::Ref<engine::AudioSource> PushScrew;
    engine::Ref<engine::AudioSource> wrongClick;
    engine::Ref<engine::ParticleSystem> clickParticles;
    bool inputCheck = true;

    void EnableInput(bool con) { inputCheck = con; }
    void Update() override;
    /// The tap rule at world point `p`, as a pointer press there would run it.
    void TapAt(engine::Vec2 p);

private:
    void HandleHole(HoleHandler& h);
    static void Play(const engine::Ref<engine::AudioSource>& source);
};

}  // namespace game
