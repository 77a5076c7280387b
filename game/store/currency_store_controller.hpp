#pragma once
// The currency store's scrolling sheet: section buttons move it to their section.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace game::Store {

class CurrencyStoreController : public engine::Component {
  public:
    /// Scene data.
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> contentPanel;
    /// Seconds of real time.
    float scrollSnapDuration = 0.3f;

    /// Moves the content's anchored vertical position to `snapPos` (canvas units) over
    /// scrollSnapDuration seconds of real time.
    void SnapTo(float snapPos);
};

}  // namespace game::Store
