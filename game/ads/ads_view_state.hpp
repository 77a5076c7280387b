#pragma once
// The state of one ad format of the direct network's manager.

namespace game {

enum class AdsViewState {
    Idle = 0,
    IsLoading = 1,
    IsLoaded = 2,
    IsShowing = 3,
};

}  // namespace game
