#pragma once
// The state of one ad format of either network's manager, and its name as logs and scripts
// show it ("IsLoaded").

#include "engine/core/enum_names.hpp"

namespace game {

enum class AdsViewState {
    Idle = 0,
    IsLoading = 1,
    IsLoaded = 2,
    IsShowing = 3,
};

/// The mediation network's manager calls the same states by this name.
using AdViewState = AdsViewState;

inline constexpr auto kAdsViewStateNames =
    engine::MakeEnumNames<AdsViewState>({{AdsViewState::Idle, "Idle"},
                                         {AdsViewState::IsLoading, "IsLoading"},
                                         {AdsViewState::IsLoaded, "IsLoaded"},
                                         {AdsViewState::IsShowing, "IsShowing"}},
                                        "Idle");
static_assert(kAdsViewStateNames.Covers(AdsViewState::IsShowing), "every value needs its name");

inline const char* AdsViewStateName(AdsViewState state) {
    return kAdsViewStateNames.Name(state).data();
}

}  // namespace game
