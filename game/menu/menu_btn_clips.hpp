#pragma once
// One entry of the router's menu list: which sound it is and the clip that plays for it.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "game/menu/menu_audio_clips.hpp"

namespace game {

struct MenuBtnClips {
    MenuAudioClips ClipType = MenuAudioClips::Default;
    std::shared_ptr<const engine::AudioClip> Clip;
};

}  // namespace game
