#pragma once
/// Sizes its own rectangle to what its content needs: the preferred size of a layout group on
/// the same object, or of a Text, or an Image's sprite. The pivot stays put, so a list's content
/// with its pivot at the top grows downwards.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    /// Resizes now (LayoutGroup::ApplyAll does it for every fitter).
    void Apply();
    /// What the content of the object asks for, canvas units; none: its current size.
    Vec2 PreferredSize() const;
};

}  // namespace engine
