#include "game/menu/panel_pop.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"

namespace game {
namespace {

PanelPop* FindPop(const engine::SceneObject* shown) {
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
    for (const Closing& c : m_closed) {
        if (engine::CanvasGroup* group = c.group.Get()) group->blocksRaycasts = c.groupBlocked;
    }
    m_closed.clear();
}

void PanelPop::AddClosing(engine::SceneObject* shown) {
    for (const Closing& c : m_closed) {
        if (c.shown.Get() == shown) return;
    }
    // What closes (the panel with its backdrop) stops taking the pointer at once, so that a
    // press during the pop reaches what the player sees under it.
    engine::CanvasGroup* group = shown->GetComponent<engine::CanvasGroup>();
    if (!group) group = shown->AddComponent<engine::CanvasGroup>();
    m_closed.push_back({engine::Ref<engine::SceneObject>(shown),
                        engine::Ref<engine::CanvasGroup>(group), group->blocksRaycasts});
    group->blocksRaycasts = false;
}

void PanelPop::FinishClosing() {
    m_closing.Kill();
    // Copied out first: the first hiding disables this pop, which forgets the list.
    std::vector<Closing> closed = m_closed;
    RestorePointer();
    for (const Closing& c : closed) {
        if (engine::SceneObject* o = c.shown.Get()) o->SetActive(false);
    }
}

void PanelPop::StartClosing(engine::SceneObject* shown) {
    m_opening.Kill();
    m_closing.Kill();
    RestorePointer();
    AddClosing(shown);
    engine::Ref<PanelPop> self(this);
    m_closing = engine::Tweens::Scale(&GetTransform(), engine::Vec3{fromScale, fromScale, 1},
                                      closeSeconds)
                    .SetEase(engine::Ease::InQuad)
                    .SetUpdate(true)
                    .OnComplete([self] {
                        if (PanelPop* pop = self.Get()) pop->FinishClosing();
                    });
}

bool PanelPop::IsShown(const engine::SceneObject* shown) {
    if (!shown || !shown->ActiveSelf()) return false;
    const PanelPop* pop = FindPop(shown);
    if (!pop || !pop->IsClosing()) return true;
    for (const Closing& c : pop->m_closed) {
        if (c.shown.Get() == shown) return false;
    }
    return true;
}

void PanelPop::Show(engine::SceneObject* shown, bool show) {
    if (!show) {
        Close(shown);
        return;
    }
    if (!shown) return;
    PanelPop* pop = FindPop(shown);
    // Shown afresh, as if the close had ended: its labels and lists set themselves up again,
    // and a layer closed with it does not stay behind.
    if (pop && pop->IsClosing()) pop->FinishClosing();
    shown->SetActive(true);
}

void PanelPop::Close(engine::SceneObject* shown) {
    if (!shown) return;
    PanelPop* pop = FindPop(shown);
    if (!pop || !pop->IsActiveAndEnabled() || !shown->ActiveInHierarchy()) {
        shown->SetActive(false);
        return;
    }
    if (pop->IsClosing()) {
        // The layer under a panel already closing (or the panel in a layer closing) hides
        // with the same pop.
        pop->AddClosing(shown);
        return;
    }
    pop->StartClosing(shown);
}

}  // namespace game
