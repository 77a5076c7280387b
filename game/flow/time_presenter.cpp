#include "game/flow/time_presenter.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/time_handler.hpp"
#include "game/menu/sound_manager.hpp"

namespace game {

void TimePresenter::UpdateTimerText() {
    if (!TimerText || !timeHandler) return;
    // Only a debug decrease can take the timer below zero; the clock then rests at 00:00 rather
    // than showing negative minutes and seconds.
    const int t = std::max(0, timeHandler->timer);
    TimerText->text = FormatMinutesSeconds(t / 60, t % 60);
    if (warningSeconds > 0 && t <= warningSeconds) {
        if (!m_warning) EnterWarning();
        // 00:00 is the end, not a second to count: the failure has its own sound.
        if (t > 0) {
            Pulse();
            if (SoundManager* sound = SoundManager::Instance()) {
                sound->PlayGameSfx(GameplayAudioClips::CountdownTick);
            }
        }
    } else if (m_warning) {
        LeaveWarning();
    }
}

void TimePresenter::EnterWarning() {
    m_warning = true;
    m_normalColor = TimerText->color;
    TimerText->color = warningColor;
}

void TimePresenter::LeaveWarning() {
    m_warning = false;
    m_pulse.Kill();
    if (engine::Text* text = TimerText.Get()) {
        text->color = m_normalColor;
        text->GetTransform().SetLocalScale({1, 1, 1});
    }
}

void TimePresenter::Pulse() {
    m_pulse.Kill();
    engine::Transform& t = TimerText->GetTransform();
    t.SetLocalScale({1, 1, 1});
    m_pulse = engine::Tweens::Scale(&t, pulseScale, pulseDuration / 2)
                  .SetEase(engine::Ease::OutQuad)
                  .SetLoops(2, engine::LoopType::Yoyo);
}

}  // namespace game
