#pragma once
// The one place that plays the game's sounds. Callers name a sound by a MenuAudioClips or
// GameplayAudioClips value; the router looks its clip up in the scene's list and plays it once on
// the source of that group, over whatever the source is playing. It also starts and pauses the
// three music loops. It never reads the player's sound settings: those act on the mixer groups
// the sources play into.
//
// One router serves the whole run: the first one created is remembered and survives scene loads;
// a router created while another is remembered destroys its own object.

#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/menu/game_play_btn_clips.hpp"
#include "game/menu/gameplay_audio_clips.hpp"
#include "game/menu/menu_audio_clips.hpp"
#include "game/menu/menu_btn_clips.hpp"

namespace game {

class SoundManager : public engine::Component {
  public:
    // Scene data: the sources and clip lists the scene builder gives the router.
    engine::Ref<engine::AudioSource> menuBgSource;
    engine::Ref<engine::AudioSource> menuBtnSource;
    std::vector<MenuBtnClips> allMenuBtnClips;
    engine::Ref<engine::AudioSource> gameplayBgSource;
    engine::Ref<engine::AudioSource> gameplayBtnSource;
    engine::Ref<engine::AudioSource> gameplaySfxSource;
    /// Shared by the gameplay button and effect sources.
    std::vector<GamePlayBtnClips> allGameplayBtnClips;
    engine::Ref<engine::AudioSource> MiniGameBg;

    /// The router, or nullptr when none exists. When none is remembered, the first one found in
    /// the loaded scenes is taken; the one returned is kept across scene loads.
    static SoundManager* Instance();

    /// Plays the first clip of the menu list with that type once on menuBtnSource.
    void PlayMenuBtn(MenuAudioClips cliptype);
    /// Plays the first clip of the gameplay list with that type once on gameplayBtnSource.
    void PlayGameBtn(GameplayAudioClips cliptype);
    /// The same on gameplaySfxSource.
    void PlayGameSfx(GameplayAudioClips cliptype);
    /// true starts the menu music (going on from where it was paused), false pauses it.
    void PlayMenuBg(bool play);
    void PlayGameBg(bool play);
    void PlayMiniGameBg(bool play);

    /// Takes the router's place (a second one destroys itself) and has every button's press
    /// play the press sound.
    void Awake() override;
    void OnDestroy() override;

  private:
    static void PlayOnce(const engine::Ref<engine::AudioSource>& source,
                         const std::shared_ptr<const engine::AudioClip>& clip);
    static void StartOrPause(const engine::Ref<engine::AudioSource>& source, bool play);
    const GamePlayBtnClips* FindGameplayClip(GameplayAudioClips cliptype) const;
    /// This router installed the press sound.
    bool m_pressSound = false;
};

}  // namespace game
