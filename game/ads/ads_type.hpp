#pragma once
// Test or live mode of both ad managers: which unit identifiers they request.

namespace game {

enum class AdsType {
    TestAds = 0,
    LiveAds = 1,
};

}  // namespace game
