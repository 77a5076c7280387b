#pragma once
// Small scene pieces for widget tests: a window size that is put back afterwards, a canvas, and
// widgets placed by pixel-free anchors.

#include <ostream>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_routing.hpp"

namespace engine {
// Readable failure messages for the value types widget tests compare.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

namespace uitest {

/// Sets the window size for one test and restores the reference size at the end.
struct ScreenSize {
    ScreenSize(int w, int h) { engine::Screen::SetSize(w, h); }
    ~ScreenSize() { engine::Screen::Reset(); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;
};

inline engine::Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    auto* canvas = engine::CreateObject(name)->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

/// A widget of `size` canvas units centred at `pos` (from the parent's centre).
inline engine::RectTransform* MakeRect(const char* name, engine::SceneObject* parent,
                                       engine::Vec2 pos, engine::Vec2 size) {
    engine::RectTransform* rt = engine::CreateUiObject(name, parent);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
}

inline engine::Image* MakeImage(const char* name, engine::SceneObject* parent, engine::Vec2 pos,
                                engine::Vec2 size) {
    return MakeRect(name, parent, pos, size)->Owner()->AddComponent<engine::Image>();
}

inline engine::Button* MakeButton(const char* name, engine::SceneObject* parent, engine::Vec2 pos,
                                  engine::Vec2 size) {
    engine::Image* image = MakeImage(name, parent, pos, size);
    return image->Owner()->AddComponent<engine::Button>();
}

/// Presses the primary pointer at a screen point in one frame and releases it in the next.
inline void TapScreen(engine::Engine& eng, engine::Vec2 p) {
    engine::Input& in = *engine::Input::Find();
    in.Queue(engine::InputEvent::PointerDown(p));
    eng.Frame(1.0f / 60);
    in.Queue(engine::InputEvent::PointerUp(p));
    eng.Frame(1.0f / 60);
}

}  // namespace uitest
