#pragma once
// The menu sounds by kind. Other code names a sound by one of these values; the router looks the
// clip up in its list. Scenes and save data never store the numbers, but the gaps (10 and 11 are
// reserved) are kept so the numbering matches the sound table designers work from.

#include <string_view>

#include "engine/core/enum_names.hpp"

// The one list of menu sounds, as (name, number).
#define PLANKFALL_MENU_AUDIO_CLIPS(X) \
    X(Default, 0)                     \
    X(PlayBtn, 1)                     \
    X(SettingBtn, 2)                  \
    X(DailyRewardBtn, 3)              \
    X(SpinnerWheelBtn, 4)             \
    X(StoreBtn, 5)                    \
    X(SkinStoreBtn, 6)                \
    X(BallonRaceBtn, 7)               \
    X(ChallangeBtn, 8)                \
    X(MasterPassBtn, 9)               \
    X(DailyQuestBtn, 12)              \
    X(BackBtn, 13)                    \
    X(ToggleOn, 14)                   \
    X(ToggleOff, 15)                  \
    X(SkinLockedEffect, 16)           \
    X(SkinClaimEffect, 17)            \
    X(SkinSelectEffect, 18)           \
    X(RewardClaimEffect, 19)          \
    X(RewardNotAvaialble, 20)         \
    X(SpinClaimBtn, 21)               \
    X(SpinClick, 22)                  \
    X(ButtonPress, 23)

namespace game {

enum class MenuAudioClips : int {
#define PLANKFALL_MENU_CLIP_ENUMERATOR(name, number) name = number,
    PLANKFALL_MENU_AUDIO_CLIPS(PLANKFALL_MENU_CLIP_ENUMERATOR)
#undef PLANKFALL_MENU_CLIP_ENUMERATOR
};

/// Every named menu sound, in increasing number.
inline constexpr MenuAudioClips kAllMenuAudioClips[] = {
#define PLANKFALL_MENU_CLIP_VALUE(name, number) MenuAudioClips::name,
    PLANKFALL_MENU_AUDIO_CLIPS(PLANKFALL_MENU_CLIP_VALUE)
#undef PLANKFALL_MENU_CLIP_VALUE
};

inline constexpr auto kMenuAudioClipsNames = engine::MakeEnumNames<MenuAudioClips>(
    {
#define PLANKFALL_MENU_CLIP_NAME(name, number) {MenuAudioClips::name, #name},
        PLANKFALL_MENU_AUDIO_CLIPS(PLANKFALL_MENU_CLIP_NAME)
#undef PLANKFALL_MENU_CLIP_NAME
    },
    "");
static_assert(kMenuAudioClipsNames.ValuesIncrease() && kMenuAudioClipsNames.NamesUnique());

/// The value's name ("ToggleOn"); empty for a number that has none (the reserved 10 and 11).
constexpr std::string_view MenuAudioClipName(MenuAudioClips clip) {
    return kMenuAudioClipsNames.Name(clip);
}

}  // namespace game
