#include "game/menu/sound_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/selectable.hpp"

namespace game {
namespace {

// The remembered router. A Ref reads as none once its object is gone, so a router destroyed
// with its scene (or with the engine) is forgotten by itself.
engine::Ref<SoundManager>& Remembered() {
    static engine::Ref<SoundManager> router;
    return router;
}

}  // namespace

SoundManager* SoundManager::Instance() {
    engine::Ref<SoundManager>& router = Remembered();
    if (!router && engine::Engine::HasCurrent()) {
        router = engine::FindObjectOfType<SoundManager>();
    }
    SoundManager* found = router.Get();
    if (found && found->Owner()) engine::Engine::Current().DontDestroyOnLoad(found->Owner());
    return found;
}

void SoundManager::Awake() {
    engine::Ref<SoundManager>& router = Remembered();
    if (router && router.Get() != this) {
        // A later scene brought its own router; the first one keeps serving.
        engine::Destroy(Owner());
        return;
    }
    router = this;
    engine::Engine::Current().DontDestroyOnLoad(Owner());
    // Every button and switch answers its press with the same quiet tap, under the sound of
    // what it does.
    m_pressSound = true;
    engine::Selectable::SetPressListener([](const engine::Selectable&) {
        if (SoundManager* sound = SoundManager::Instance()) {
            sound->PlayMenuBtn(MenuAudioClips::ButtonPress);
        }
    });
}

void SoundManager::OnDestroy() {
    if (m_pressSound) engine::Selectable::SetPressListener(nullptr);
}

void SoundManager::PlayOnce(const engine::Ref<engine::AudioSource>& source,
                            const std::shared_ptr<const engine::AudioClip>& clip) {
    // A one-shot, so that two quick presses both sound instead of the second cutting the first.
    // An entry without a clip stays silent rather than falling back to the source's own clip.
    if (clip) source->PlayOneShot(clip);
}

void SoundManager::PlayMenuBtn(MenuAudioClips cliptype) {
    const MenuBtnClips* entry = nullptr;
    for (const MenuBtnClips& c : allMenuBtnClips) {
        if (c.ClipType == cliptype) {
            entry = &c;
            break;
        }
    }
    if (!menuBtnSource || !entry) return;
    PlayOnce(menuBtnSource, entry->Clip);
}

const GamePlayBtnClips* SoundManager::FindGameplayClip(GameplayAudioClips cliptype) const {
    for (const GamePlayBtnClips& c : allGameplayBtnClips) {
        if (c.ClipType == cliptype) return &c;
    }
    return nullptr;
}

void SoundManager::PlayGameBtn(GameplayAudioClips cliptype) {
    const GamePlayBtnClips* entry = FindGameplayClip(cliptype);
    if (!gameplayBtnSource || !entry) return;
    PlayOnce(gameplayBtnSource, entry->Clip);
}

void SoundManager::PlayGameSfx(GameplayAudioClips cliptype) {
    const GamePlayBtnClips* entry = FindGameplayClip(cliptype);
    if (!gameplaySfxSource || !entry) return;
    PlayOnce(gameplaySfxSource, entry->Clip);
}

void SoundManager::StartOrPause(const engine::Ref<engine::AudioSource>& source, bool play) {
    engine::AudioSource* s = source.Get();
    if (!s) return;
    if (!play) {
        s->Pause();
        return;
    }
    if (s->IsPlaying()) return;
    // A paused loop goes on where it stopped; one that never started (or was stopped) starts.
    s->UnPause();
    if (!s->IsPlaying()) s->Play();
}

void SoundManager::PlayMenuBg(bool play) {
    StartOrPause(menuBgSource, play);
}
void SoundManager::PlayGameBg(bool play) {
    StartOrPause(gameplayBgSource, play);
}
void SoundManager::PlayMiniGameBg(bool play) {
    StartOrPause(MiniGameBg, play);
}

}  // namespace game
