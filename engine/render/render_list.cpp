/*
 * Turns the scene's object trees into a flat list of renderers in two passes. Collect walks each
 * root depth first and builds a tree of nodes in which a sorting group holds its own members.
 * Flatten then sorts that tree level by level and appends the renderers to the output, dropping
 * those outside the view if one is given. One counter runs through the whole walk, so the numbers
 * it hands out settle ties across roots as well.
 */
#include "engine/render/render_list.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sorting_group.hpp"
#include "engine/render/sorting_layers.hpp"

namespace engine {
namespace {

// One entry of a sorting level: a renderer, or a sorting group with its own sorted members.
struct DrawNode {
    int layerValue = 0;
    int order = 0;
    // Place in the depth-first walk. No two nodes share a number, so the comparison never ends in
    // a tie and the result is repeatable although std::sort is not stable.
    std::size_t hierarchy = 0;
    // Null marks a group node, which Flatten descends into instead of drawing.
    Renderer* renderer = nullptr;
    std::vector<DrawNode> members;
};

SortingGroup* ActiveGroupOn(const SceneObject& o) {
    for (SortingGroup* g : o.GetComponents<SortingGroup>()) {
        if (g->Enabled()) return g;
    }
    return nullptr;
}

void Collect(SceneObject& o, DrawNode& level, std::size_t& counter) {
    // Returning here prunes the whole subtree, not just this object.
    if (!o.ActiveInHierarchy() || o.IsDestroyPending()) return;
    DrawNode group;
    DrawNode* into = &level;
    SortingGroup* sortingGroup = ActiveGroupOn(o);
    if (sortingGroup) {
        group.layerValue = SortingLayers::ValueOf(sortingGroup->sortingLayerID);
        group.order = sortingGroup->sortingOrder;
        // Taken before the object's own renderers and children: with the counter at 5 the group
        // gets 5 and its first renderer 6.
        group.hierarchy = counter++;
        into = &group;
    }
    for (Renderer* r : o.GetComponents<Renderer>()) {
        if (!r->Enabled() || !r->HasContent()) continue;
        into->members.push_back(
            {SortingLayers::ValueOf(r->sortingLayerID), r->sortingOrder, counter++, r, {}});
    }
    // Children go to the innermost enabled group, so a nested group becomes a single member of the
    // outer one.
    for (Transform* child : o.GetTransform().Children()) Collect(*child->Owner(), *into, counter);
    // Added only after the walk below has filled it, since the move takes the members along; a
    // group with nothing to draw leaves no node.
    if (sortingGroup && !group.members.empty()) level.members.push_back(std::move(group));
}

void Flatten(DrawNode& level, const std::optional<Rect>& view, std::vector<Renderer*>& out) {
    std::sort(level.members.begin(), level.members.end(), [](const DrawNode& a, const DrawNode& b) {
        if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
        if (a.order != b.order) return a.order < b.order;
        return a.hierarchy < b.hierarchy;
    });
    for (DrawNode& node : level.members) {
        if (!node.renderer) {
            Flatten(node, view, out);
            continue;
        }
        if (view) {
            const Rect b = node.renderer->WorldBounds();
            // Touching edges count as overlap: with a view from x 0 to 10, a box starting at x 10
            // is kept.
            const bool overlaps = b.x <= view->x + view->width && b.x + b.width >= view->x &&
                                  b.y <= view->y + view->height && b.y + b.height >= view->y;
            if (!overlaps) continue;
        }
        out.push_back(node.renderer);
    }
}

std::vector<Renderer*> BuildFor(const std::optional<Rect>& view) {
    DrawNode top;
    std::size_t counter = 0;
    for (SceneObject* root : Engine::Current().RootObjects()) Collect(*root, top, counter);
    std::vector<Renderer*> out;
    Flatten(top, view, out);
    return out;
}

}  // namespace

std::vector<Renderer*> RenderList::Build() {
    return BuildFor(std::nullopt);
}

std::vector<Renderer*> RenderList::Build(const Camera& camera, Vec2 screenSize) {
    return BuildFor(camera.ViewBounds(screenSize));
}

}  // namespace engine
