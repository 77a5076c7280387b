/*
 * Flattens the active root canvases into one back-to-front list of graphics and answers pointer
 * queries by reading that list from its end. A recursive walk carries the parent rectangle, clip,
 * fade, blocking and sort order down the hierarchy and records an entry for each enabled graphic;
 * a sort then settles the order between canvases. Each query rebuilds the list, so a caller with
 * several questions about the same moment pays for a walk each time. Finding a handler is separate
 * and climbs from an object through its parents.
 */
#include "engine/ui/ui_raycaster.hpp"

#include <algorithm>
#include <tuple>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/ui_component_kind.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {
namespace {

struct Entry {
    UiRaycaster::Item item;
    int modeRank;  // camera canvases under overlay ones
    int order;
    std::size_t rootIndex;
    std::size_t walkIndex;
};

/// What a subtree inherits from the objects above it.
struct Inherited {
    // The parent's rectangle in the parent's own frame, which the child's rectangle is worked out
    // against.
    Rect parentRect;
    std::optional<Rect> clip;
    float alpha = 1;
    bool blocks = true;
    int order = 0;
    /// Viewports of scroll views above that the walk has not reached yet.
    std::vector<const SceneObject*> viewports;
};

// Maps the four corners to the screen and boxes them, so a rotated rectangle gives a box larger
// than itself.
Rect ScreenBounds(const RectTransform& rt, const Rect& local) {
    const Transform& t = rt.GetTransform();
    Vec2 pts[4] = {{local.x, local.y},
                   {local.x, local.y + local.height},
                   {local.x + local.width, local.y + local.height},
                   {local.x + local.width, local.y}};
    for (Vec2& p : pts) p = UiSpaceToScreen(t.TransformPoint(p).xy());
    return BoundsOf(pts, 4);
}

class Walker {
  public:
    Walker(Canvas* root, std::size_t rootIndex, std::vector<Entry>& out)
        : m_root(root), m_rootIndex(rootIndex), m_out(out) {}

    // `in` is taken by value: what this object changes reaches its own subtree but not its
    // siblings.
    void Visit(SceneObject* o, Inherited in) {
        if (!o->ActiveInHierarchy() || o->IsDestroyPending()) return;
        const bool isRoot = o == m_root->Owner();
        RectTransform* rt = nullptr;
        ScrollRect* scroll = nullptr;
        // One buffer serves the whole recursion. It must be used up before the children are
        // visited, because each visit clears it.
        m_graphics.clear();
        for (const auto& c : o->Components()) {
            Component* comp = c.get();
            const std::uint8_t kind = UiComponentKind::Of(*comp);
            // The mask comes from dynamic_cast on the same type, which is what makes the
            // static_casts below valid. The first matching role wins, so a component is handled as
            // one kind only.
            if (kind & UiComponentKind::Graphic) {
                if (comp->Enabled()) m_graphics.push_back(static_cast<Graphic*>(comp));
            } else if (kind & UiComponentKind::RectTransform) {
                rt = static_cast<RectTransform*>(comp);
            } else if (kind & UiComponentKind::CanvasGroup) {
                auto* group = static_cast<CanvasGroup*>(comp);
                if (!group->Enabled()) continue;
                // A group at 0.5 under another at 0.5 gives 0.25, or 0.5 when it ignores its
                // parents. Entries are added after this loop, so the group also applies to
                // graphics listed before it on the same object.
                in.alpha = group->ignoreParentGroups ? group->alpha : in.alpha * group->alpha;
                in.blocks = group->ignoreParentGroups ? group->blocksRaycasts
                                                      : in.blocks && group->blocksRaycasts;
            } else if (kind & UiComponentKind::ScrollRect) {
                auto* s = static_cast<ScrollRect*>(comp);
                if (s->Enabled() && s->clipping) scroll = s;
            } else if (kind & UiComponentKind::Canvas) {
                auto* nested = static_cast<Canvas*>(comp);
                // The root is left out because DrawList() has already put its sorting order into
                // `in`.
                if (!isRoot && nested->Enabled() && nested->overrideSorting) {
                    in.order = nested->sortingOrder;
                }
            }
        }
        Rect own{};
        if (isRoot) {
            own = m_root->LocalRect();
        } else if (rt) {
            // Runs before the children are visited, so each child is placed against a parent
            // rectangle that is already up to date.
            rt->SyncIn(in.parentRect);
            own = rt->LocalRectIn(in.parentRect);
        }
        if (scroll) {
            // Clipping starts at the viewport's object rather than here, so the scroll view's own
            // graphics stay unclipped unless it is its own viewport, which the search below then
            // finds at once.
            if (RectTransform* vp = scroll->Viewport()) in.viewports.push_back(vp->Owner());
        }
        const auto reached = std::find(in.viewports.begin(), in.viewports.end(), o);
        if (reached != in.viewports.end() && rt) {
            in.viewports.erase(reached);
            const Rect r = ScreenBounds(*rt, own);
            // Nested viewports narrow the clip: x from 0 to 100 inside x from 50 to 200 leaves 50
            // to 100.
            in.clip = in.clip ? Intersect(*in.clip, r) : r;
        }
        if (rt || isRoot) {
            const int rank = m_root->renderMode == CanvasRenderMode::ScreenSpaceOverlay ? 1 : 0;
            for (Graphic* g : m_graphics) {
                // A root canvas object may have no RectTransform among its components, so the
                // graphic is asked for one.
                RectTransform* grt = rt ? rt : g->GetRectTransform();
                if (!grt) continue;
                // The list's size before the push serves as the walk index. It keeps growing
                // across canvases, so no two entries share one.
                m_out.push_back({{g, m_root, grt, own, in.clip, in.alpha, in.blocks},
                                 rank,
                                 in.order,
                                 m_rootIndex,
                                 m_out.size()});
            }
        }
        // An object with neither a RectTransform nor the root canvas hands its children an empty
        // rectangle.
        in.parentRect = own;
        for (Transform* child : o->GetTransform().Children()) Visit(child->Owner(), in);
    }

  private:
    Canvas* m_root;
    std::size_t m_rootIndex;
    std::vector<Entry>& m_out;
    std::vector<Graphic*> m_graphics;
};

bool Hits(const UiRaycaster::Item& item, Vec2 screenPoint, Vec2 uiPoint) {
    if (!item.graphic->raycastTarget || !item.blocksRaycasts) return false;
    // The clip is in screen pixels and is tested with the screen point; the rectangle test below
    // needs the UI-space point instead.
    if (item.clip && !item.clip->Contains(screenPoint)) return false;
    // A rectangle squashed flat (a scale of zero on the way up) is not there to be hit; its
    // inverse mapping would send every point to the pivot, inside it.
    const auto c = item.rect->ScreenCorners();
    const Vec2 u = c[1] - c[0];
    const Vec2 v = c[3] - c[0];
    // The cross product of two edges from the same corner is zero when they are parallel or one
    // has no length: (0, 50) and (0, 0) give 0.
    if (u.x * v.y - u.y * v.x == 0.0f) return false;
    const Vec2 local = item.rect->GetTransform().InverseTransformPoint(uiPoint).xy();
    return item.localRect.Contains(local);
}

}  // namespace

std::vector<UiRaycaster::Item> UiRaycaster::DrawList() {
    std::vector<Entry> entries;
    std::size_t rootIndex = 0;
    // Copy: nothing below creates canvases, but a list that cannot change under the walk is
    // cheap insurance.
    const std::vector<Canvas*> canvases = Canvas::All();
    for (Canvas* c : canvases) {
        // Nested canvases are skipped here since the walk from their root reaches them; listing
        // them again would duplicate their graphics.
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        c->Refresh();
        Inherited in;
        in.order = c->sortingOrder;
        Walker(c, rootIndex++, entries).Visit(c->Owner(), in);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Compared left to right, so an overlay canvas with order 0 still lies over a camera
        // canvas with order 10. Equal orders fall back to the canvas's place in the list, then to
        // the walk.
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
    const Vec2 ui = ScreenToUiSpace(screenPoint);
    const auto list = DrawList();
    // The list runs back to front, so reading it in reverse meets the topmost graphic first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (Hits(*it, screenPoint, ui)) hits.push_back(it->graphic);
    }
    return hits;
}

// Gives the same graphic as the first entry of RaycastAll(), but stops testing at the first hit.
Graphic* UiRaycaster::Raycast(Vec2 screenPoint) {
    const Vec2 ui = ScreenToUiSpace(screenPoint);
    const auto list = DrawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (Hits(*it, screenPoint, ui)) return it->graphic;
    }
    return nullptr;
}

PointerHandler* UiRaycaster::FindHandler(SceneObject* object, HandlerKind kind) {
    for (SceneObject* o = object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            // A disabled handler does not end the search; one further up can still be found.
            if (!c->IsActiveAndEnabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h) continue;
            // A handler that does not take this kind is passed over, so a drag begun on a
            // click-only widget can reach a parent that handles drags.
            const bool fits = kind == HandlerKind::Click  ? h->HandlesClicks()
                              : kind == HandlerKind::Drag ? h->HandlesDrags()
                                                          : h->HandlesScroll();
            if (fits) return h;
        }
    }
    return nullptr;
}

}  // namespace engine
