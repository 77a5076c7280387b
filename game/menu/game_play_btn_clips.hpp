#pragma once
// One entry of the router's gameplay list: which sound it is and the clip that plays for it.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "game/menu/gameplay_audio_clips.hpp"

namespace game {

struct GamePlayBtnClips {
    GameplayAudioClips ClipType = GameplayAudioClips::Default;
    std::shared_ptr<const engine::AudioClip> Clip;
};

}  // namespace game
