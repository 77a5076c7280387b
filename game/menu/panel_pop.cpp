#include "game/menu/panel_pop.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"

namespace game {
namespace {

PanelPop* FindPop(engine::SceneObject* shown) {
    if (!shown) return nullptr;
    if (auto* pop = shown->GetComponent<PanelPop>()) return pop;
    return shown->GetComponentInChildren<PanelPop>();
}

}  // namespace

void PanelPop::OnEnable() {
    m_closing.Kill();
    RestorePointer();
    engine::Transform& t = GetTransform();
    const float from = t.LocalScale().x < 1 ? t.LocalScale().x : fromScale;
    t.SetLocalScale({from, from, 1});
    m_opening.Kill();
    m_opening = engine::Tweens::Scale(&t, engine::Vec3{1, 1, 1}, openSeconds)
                    .SetEase(engine::Ease::OutBack)
                    .SetUpdate(true);
}

void PanelPop::OnDisable() {
    // Hidden some other way (its scene object or a parent): the next showing starts afresh.
    m_opening.Kill();
    m_closing.Kill();
    RestorePointer();
    GetTransform().SetLocalScale({1, 1, 1});
}

void PanelPop::RestorePointer() {
    if (engine::CanvasGroup* group = m_closingGroup.Get()) group->blocksRaycasts = m_groupBlocked;
    m_closingGroup = nullptr;
}

void PanelPop::StartClosing(engine::SceneObject* shown) {
    m_opening.Kill();
    m_closing.Kill();
    RestorePointer();
    // What closes (the panel with its backdrop) stops taking the pointer at once, so that a
    // press during the pop reaches what the player sees under it.
    engine::CanvasGroup* group = shown->GetComponent<engine::CanvasGroup>();
    if (!group) group = shown->AddComponent<engine::CanvasGroup>();
    m_groupBlocked = group->blocksRaycasts;
    group->blocksRaycasts = false;
    m_closingGroup = group;
    engine::Ref<engine::SceneObject> target(shown);
    m_closing = engine::Tweens::Scale(&GetTransform(), engine::Vec3{fromScale, fromScale, 1},
                                      closeSeconds)
                    .SetEase(engine::Ease::InQuad)
                    .SetUpdate(true)
                    .OnComplete([target] {
                        if (engine::SceneObject* o = target.Get()) o->SetActive(false);
                    });
}

void PanelPop::Show(engine::SceneObject* shown, bool show) {
    if (!show) {
        Close(shown);
        return;
    }
    if (!shown) return;
    PanelPop* pop = FindPop(shown);
    if (pop && pop->IsClosing() && shown->ActiveInHierarchy()) {
        pop->OnEnable();
        return;
    }
    shown->SetActive(true);
}

void PanelPop::Close(engine::SceneObject* shown) {
    if (!shown) return;
    PanelPop* pop = FindPop(shown);
    if (!pop || !pop->IsActiveAndEnabled() || !shown->ActiveInHierarchy()) {
        shown->SetActive(false);
        return;
    }
    if (pop->IsClosing()) return;
    pop->StartClosing(shown);
}

}  // namespace game
