#pragma once
// The gameplay sounds by kind: buttons of the gameplay screens (played on the router's button
// source) and effects (played on its effect source), looked up in one shared list.

#include <string_view>

#include "engine/core/enum_names.hpp"

// The one list of gameplay sounds, as (name, number).
#define PLANKFALL_GAMEPLAY_AUDIO_CLIPS(X) \
    X(Default, 0)                         \
    X(PauseBtn, 1)                        \
    X(ResumeBtn, 2)                       \
    X(RestartBtn, 3)                      \
    X(HomeBtn, 4)                         \
    X(LevelComplete, 5)                   \
    X(CharacterSfx, 6)                    \
    X(LevelFailed, 7)                     \
    X(PowerUpClick, 8)                    \
    X(BackBtn, 9)                         \
    X(NextContinue, 10)                   \
    X(TickEffect, 11)                     \
    X(TrophyAppear, 12)                   \
    X(WarningEffect, 13)                  \
    X(CountdownTick, 14)

namespace game {

enum class GameplayAudioClips : int {
#define PLANKFALL_GAMEPLAY_CLIP_ENUMERATOR(name, number) name = number,
    PLANKFALL_GAMEPLAY_AUDIO_CLIPS(PLANKFALL_GAMEPLAY_CLIP_ENUMERATOR)
#undef PLANKFALL_GAMEPLAY_CLIP_ENUMERATOR
};

/// Every gameplay sound, in increasing number.
inline constexpr GameplayAudioClips kAllGameplayAudioClips[] = {
#define PLANKFALL_GAMEPLAY_CLIP_VALUE(name, number) GameplayAudioClips::name,
    PLANKFALL_GAMEPLAY_AUDIO_CLIPS(PLANKFALL_GAMEPLAY_CLIP_VALUE)
#undef PLANKFALL_GAMEPLAY_CLIP_VALUE
};

inline constexpr auto kGameplayAudioClipsNames = engine::MakeEnumNames<GameplayAudioClips>(
    {
#define PLANKFALL_GAMEPLAY_CLIP_NAME(name, number) {GameplayAudioClips::name, #name},
        PLANKFALL_GAMEPLAY_AUDIO_CLIPS(PLANKFALL_GAMEPLAY_CLIP_NAME)
#undef PLANKFALL_GAMEPLAY_CLIP_NAME
    },
    "");
static_assert(kGameplayAudioClipsNames.ValuesIncrease() && kGameplayAudioClipsNames.NamesUnique());

/// The value's name ("LevelComplete"); empty for a number that is no value.
constexpr std::string_view GameplayAudioClipName(GameplayAudioClips clip) {
    return kGameplayAudioClipsNames.Name(clip);
}

}  // namespace game
