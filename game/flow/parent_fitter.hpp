#pragma once
// Scales its own rectangle so that it covers its parent's rectangle: a picture drawn at one size
// (a full-screen backdrop) stretched over a parent of another shape. Runs after every other
// component each frame, before drawing, so a rectangle that changed size is covered again in the
// same frame.

#include "engine/core/component.hpp"

namespace game {

class ParentFitter : public engine::Component {
  public:
    void LateUpdate() override { Fit(); }
    /// Sets the scale to (W / w, H / h, 1) for the parent's size W x H and its own w x h, unless
    /// it is already that close; nothing without a rectangle on both or with an empty own size.
    void Fit();
};

}  // namespace game
