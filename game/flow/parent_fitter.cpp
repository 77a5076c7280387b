/*
 * Derives a stretch scale from two rectangle sizes each time it is called and writes it only when
 * it differs noticeably from the current one.
 */
#include "game/flow/parent_fitter.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

void ParentFitter::Fit() {
    auto* own = GetComponent<engine::RectTransform>();
    engine::SceneObject* parentObject = Owner()->Parent();
    auto* parent = parentObject ? parentObject->GetComponent<engine::RectTransform>() : nullptr;
    if (!own || !parent) return;
    const engine::Vec2 size = own->Size();
    // Both sides are divisors below; a zero would give an infinite or NaN scale.
    if (size.x == 0 || size.y == 0) return;
    const engine::Vec2 parentSize = parent->Size();
    // Each axis is stretched separately, so proportions may change: 100 x 200 under 300 x 300
    // gives (3, 1.5, 1).
    const engine::Vec3 target{parentSize.x / size.x, parentSize.y / size.y, 1};
    const engine::Vec3 current = own->GetTransform().LocalScale();
    const engine::Vec3 d = current - target;
    // The same closeness test as a vector's equality: a squared distance under 1e-5 squared.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 9.9999994e-11f) return;
    own->GetTransform().SetLocalScale(target);
}

}  // namespace game
