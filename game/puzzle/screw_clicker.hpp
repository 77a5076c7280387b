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
    /// A tap on a locked screw: the screw shakes and this plays instead of the tap's puff.
    engine::Ref<engine::AudioSource> lockedClick;
    engine::Ref<engine::ParticleSystem> clickParticles;
    bool inputCheck = true;

    void EnableInput(bool con) { inputCheck = con; }
    void Update() override;
    /// The tap rule at world point `p`, as a pointer press there would run it.
    void TapAt(engine::Vec2 p);

    /// Board taps are ignored while anything holds them (the undo, while it puts a move back).
    /// Kept apart from `inputCheck`, which the screens own, so a hold ending never turns taps
    /// on behind a panel.
    void HoldTaps(bool hold) { m_holds = hold ? m_holds + 1 : (m_holds > 0 ? m_holds - 1 : 0); }
    bool TapsHeld() const { return m_holds > 0; }

private:
    void HandleHole(HoleHandler& h);
    static void Play(const engine::Ref<engine::AudioSource>& source);
    int m_holds = 0;
};

}  // namespace game
