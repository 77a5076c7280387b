#include "game/store/currency_store_controller.hpp"

#include "engine/tween/tweens.hpp"

namespace game::Store {

void CurrencyStoreController::SnapTo(float snapPos) {
    engine::RectTransform* content = contentPanel.Get();
    if (!content) return;
    // A fling still running would carry the sheet on past the section.
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->StopMovement();
    engine::Tweens::KillTweensOf(content);
    const float x = content->AnchoredPosition().x;
    engine::Tweens::To<float>(
        content, [content] { return content->AnchoredPosition().y; },
        [content, x](const float& y) { content->SetAnchoredPosition({x, y}); }, snapPos,
        scrollSnapDuration)
        .SetUpdate(true);
}

}  // namespace game::Store
