/*
 * Keeps a registry of live canvases and derives from the window size how many pixels a canvas unit
 * takes and where a root canvas stands. Root and sorting lookups walk the owner's parents on each
 * call, so a reparented canvas needs no update. Refresh writes the scale and centre into the
 * root's transform.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/input/screen.hpp"

namespace engine {

Vec2 ScreenToUiSpace(Vec2 screen) {
    return {screen.x, static_cast<float>(Screen::Height()) - screen.y};
}

Vec2 UiSpaceToScreen(Vec2 ui) {
    return {ui.x, static_cast<float>(Screen::Height()) - ui.y};
}

namespace {
std::vector<Canvas*>& Registry() {
    // Built on first use, so it exists before the first canvas registers, whatever the order of
    // static initialisation.
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() {
    Registry().push_back(this);
}

Canvas::~Canvas() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

bool Canvas::IsRootCanvas() const {
    for (SceneObject* p = Owner()->Parent(); p; p = p->Parent()) {
        if (p->GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (SceneObject* p = Owner()->Parent(); p; p = p->Parent()) {
        // No early exit: each canvas found higher up replaces the last, so the topmost one wins.
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    }
    return root;
}

float Canvas::ScaleFactor() const {
    const Vec2 screen = Screen::Size();
    // The floor of 1 keeps a zero reference size from dividing by zero below.
    const float rx = std::max(referenceResolution.x, 1.0f);
    const float ry = std::max(referenceResolution.y, 1.0f);
    return std::min(screen.x / rx, screen.y / ry);
}

Vec2 Canvas::Size() const {
    if (scaleMode == CanvasScaleMode::Letterbox) return referenceResolution;
    // Expand in a 1920 x 1080 window with a 1080 x 1920 reference: the scale is min(1.78, 0.5625),
    // so the canvas is about 3413 x 1920 units.
    return Screen::Size() / ScaleFactor();
}

Rect Canvas::LocalRect() const {
    const Vec2 s = Size();
    return {-s.x / 2, -s.y / 2, s.x, s.y};
}

Rect Canvas::ScreenRect() const {
    const Vec2 s = Size() * ScaleFactor();
    const Vec2 screen = Screen::Size();
    return {(screen.x - s.x) / 2, (screen.y - s.y) / 2, s.x, s.y};
}

int Canvas::EffectiveSortingOrder() {
    if (IsRootCanvas() || overrideSorting) return sortingOrder;
    // A nested canvas without its own order draws with the nearest canvas above that has one.
    for (SceneObject* p = Owner()->Parent(); p; p = p->Parent()) {
        if (auto* c = p->GetComponent<Canvas>(); c && (c->overrideSorting || c->IsRootCanvas())) {
            return c->sortingOrder;
        }
    }
    return sortingOrder;
}

void Canvas::Refresh() {
    if (!IsRootCanvas()) return;
    Transform& t = GetTransform();
    const float s = ScaleFactor();
    const Vec2 screen = Screen::Size();
    // Only x and y are centred; z keeps whatever value it had.
    const Vec3 centre{screen.x / 2, screen.y / 2, t.Position().z};
    if (t.Position() != centre) t.SetPosition(centre);
    const Vec3 scale{s, s, 1};
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
    if (t.LocalRotation() != Quat::Identity()) t.SetLocalRotation(Quat::Identity());
}

}  // namespace engine
