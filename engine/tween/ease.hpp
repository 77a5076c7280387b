#pragma once
/// Easing curves: map a tween's progress t (0..1) to the fraction of the way from start to end.
/// Every curve gives 0 at t = 0 and 1 at t = 1; the "Back" curves overshoot in between.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

/// The curve a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased fraction for progress `t` (clamped to 0..1).
float EaseValue(Ease ease, float t);

}  // namespace engine
