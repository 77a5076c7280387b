#include "engine/ui/ui_raycaster.hpp"

#include <algorithm>
#include <tuple>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace engine {
namespace {

struct Entry {
    UiRaycaster::Item item;
    int modeRank;  // camera canvases under overlay ones
    int order;
    std::size_t rootIndex;
    std::size_t walkIndex;
};

void Walk(SceneObject* o, Canvas* root, int order, std::size_t rootIndex, std::vector<Entry>& out) {
    if (!o->ActiveInHierarchy() || o->IsDestroyPending()) return;
    if (auto* c = o->GetComponent<Canvas>(); c && c != root && c->Enabled() && c->overrideSorting) {
        order = c->sortingOrder;
    }
    for (Graphic* g : o->GetComponents<Graphic>()) {
        if (!g->Enabled()) continue;
        const int rank = root->renderMode == CanvasRenderMode::ScreenSpaceOverlay ? 1 : 0;
        out.push_back({{g, root}, rank, order, rootIndex, out.size()});
    }
    for (Transform* child : o->GetTransform().Children())
        Walk(child->Owner(), root, order, rootIndex, out);
}

}  // namespace

std::vector<UiRaycaster::Item> UiRaycaster::DrawList() {
    std::vector<Entry> entries;
    if (!Engine::HasCurrent()) return {};
    const auto canvases = Engine::Current().FindObjectsOfType<Canvas>();
    std::size_t rootIndex = 0;
    for (Canvas* c : canvases) {
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        c->Refresh();
        Walk(c->Owner(), c, c->sortingOrder, rootIndex++, entries);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.modeRank, a.order, a.rootIndex, a.walkIndex) <
               std::tie(b.modeRank, b.order, b.rootIndex, b.walkIndex);
    });
    std::vector<Item> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.item);
    return out;
}

std::vector<Graphic*> UiRaycaster::RaycastAll(Vec2 screenPoint) {
    std::vector<Graphic*> hits;
    const auto list = DrawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->graphic->IsRaycastHit(screenPoint)) hits.push_back(it->graphic);
    }
    return hits;
}

Graphic* UiRaycaster::Raycast(Vec2 screenPoint) {
    const auto list = DrawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->graphic->IsRaycastHit(screenPoint)) return it->graphic;
    }
    return nullptr;
}

PointerHandler* UiRaycaster::FindHandler(SceneObject* object, HandlerKind kind) {
    for (SceneObject* o = object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h) continue;
            const bool fits = kind == HandlerKind::Click  ? h->HandlesClicks()
                              : kind == HandlerKind::Drag ? h->HandlesDrags()
                                                          : h->HandlesScroll();
            if (fits) return h;
        }
    }
    return nullptr;
}

}  // namespace engine
