#include "engine/ui/canvas_group.hpp"

#include "engine/core/scene_object.hpp"

namespace engine {
namespace {

/// Walks the enabled groups that apply to `object`, nearest first, until one ignores its
/// parents; stops early when `fn` returns false.
template <typename Fn>
void ForEachGroup(const SceneObject* object, Fn fn) {
    for (const SceneObject* o = object; o; o = o->Parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!fn(*g)) return;
            if (g->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject* object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const SceneObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        ok = g.interactable;
        return ok;
    });
    return ok;
}

}  // namespace engine
