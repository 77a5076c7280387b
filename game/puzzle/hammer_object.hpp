#pragma once
/// The hammer power-up: the hammer grows in, moves to the strike point and swings; at the strike
/// the camera shakes and every plank of the part gets a spin.

#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/particle_system.hpp"

namespace game {

class BlockHandler;

class HammerObject : public engine::Component {
public:
    engine::Ref<engine::SceneObject> hammerObj;
    engine::Transform* pos = nullptr;
    engine::Ref<engine::ParticleSystem> hitparticle;
    /// The camera-shake animation; restarted at each strike.
    engine::Ref<engine::Animator> cameraObj;
    engine::Event<> OnHitAction;
    engine::Ref<engine::AudioSource> sfxSource;
    std::vector<engine::Ref<BlockHandler>> blockHandler;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void StartAnimation();
    void StartShake();

private:
    engine::ListenerId m_shake = 0;
};

/// On the hammer's own object: receives the swing animation's two events.
class hammerEventHandler : public engine::Component {
public:
    engine::Ref<HammerObject> hammerObject;
    engine::Vec3 startPos;

    void OnEnable() override { startPos = GetTransform().Position(); }
    void OnHit();
    void OnComplete();
    void delayDisable();
};

}  // namespace game
