/*
 * Plays the hammer strike as a chain of callbacks: StartAnimation grows the hammer, moves it to
 * the strike point and then enables its Animator. OnHit raises OnHitAction, which runs StartShake
 * through the subscription made in Start. OnComplete waits a second before delayDisable puts the
 * hammer back and lets power-ups be used again.
 */
#include "game/puzzle/hammer_object.hpp"

#include "engine/input/input.hpp"
#include "engine/tween/tweens.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/tap_hooks.hpp"

namespace game {

void HammerObject::Start() {
    m_shake = OnHitAction.Subscribe([this] { StartShake(); });
}

void HammerObject::OnDisable() {
    if (m_shake) OnHitAction.Unsubscribe(m_shake);
    m_shake = 0;
}

void HammerObject::Update() {
    // Developer shortcut.
    if (engine::Input::GetKeyDown("R")) StartAnimation();
}

void HammerObject::StartAnimation() {
    engine::SceneObject* hammer = hammerObj.Get();
    if (!hammer) return;
    hammer->SetActive(true);
    engine::Transform& t = hammer->GetTransform();
    // Read before the scale is zeroed, since the first tween needs it as its end value.
    const engine::Vec3 ownScale = t.LocalScale();
    t.SetLocalScale(engine::Vec3::Zero());
    const engine::Vec3 target = pos ? engine::Vec3{pos->Position().x, pos->Position().y, 0}
                                    : t.Position();
    // The tweens outlive this call, so their callbacks hold a Ref and stop if the hammer is gone.
    engine::Ref<engine::SceneObject> ref(hammer);
    engine::Tweens::Scale(t, ownScale, 0.5f).OnComplete([ref, target] {
        if (!ref) return;
        engine::Tweens::Move(ref->GetTransform(), target, 0.5f)
            .SetEase(engine::Ease::Linear)
            .OnComplete([ref] {
                if (!ref) return;
                if (auto* swing = ref->GetComponent<engine::Animator>()) swing->SetEnabled(true);
            });
    });
}

void HammerObject::StartShake() {
    if (cameraObj) cameraObj->Play("Shake");
    if (sfxSource) sfxSource->Play();
    if (hitparticle) hitparticle->Play(pos ? pos->Position() : GetTransform().Position());
    for (auto& b : blockHandler) {
        if (b) b->AddTorque();
    }
}

void hammerEventHandler::OnHit() {
    if (hammerObject) hammerObject->OnHitAction.Raise();
}

void hammerEventHandler::OnComplete() {
    Invoke([this] { delayDisable(); }, 1.0f);
}

void hammerEventHandler::delayDisable() {
    // Switched off here so that the next StartAnimation can start the swing after its move.
    if (auto* swing = GetComponent<engine::Animator>()) swing->SetEnabled(false);
    GetTransform().SetPosition(startPos);
    TapHooks::PowerUpsUsable(true);
    Owner()->SetActive(false);
}

}  // namespace game
