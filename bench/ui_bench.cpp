// The widget work of one frame on a menu-sized tree: layout, Transform sync and the draw list
// (what the routing does before drawing), and one press-and-release through the routing.

#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_routing.hpp"
#include "engine/ui/vertical_layout_group.hpp"

namespace {

/// `panels` panels, each a column of 10 rows; every row has an image, a button and a label.
void BuildMenu(int panels) {
    auto* canvas = engine::CreateObject("Canvas")->AddComponent<engine::Canvas>();
    for (int p = 0; p < panels; ++p) {
        engine::RectTransform* panel = engine::CreateUiObject("Panel", canvas->Owner());
        panel->sizeDelta = {900, 1200};
        panel->Owner()->AddComponent<engine::Image>();
        panel->Owner()->AddComponent<engine::VerticalLayoutGroup>()->spacing = 8;
        for (int r = 0; r < 10; ++r) {
            engine::RectTransform* row = engine::CreateUiObject("Row", panel->Owner());
            row->sizeDelta = {880, 100};
            row->Owner()->AddComponent<engine::Image>();
            row->Owner()->AddComponent<engine::Button>();
            engine::RectTransform* label = engine::CreateUiObject("Label", row->Owner());
            label->SetAnchors({0, 0}, {1, 1});
            label->sizeDelta = {};
            label->Owner()->AddComponent<engine::Text>()->text = "Claim 25 golden screws";
        }
    }
}

void BM_UiFrame(benchmark::State& state) {
    engine::Engine eng;
    engine::UIRouting& routing = engine::UIRouting::Install(eng);
    BuildMenu(static_cast<int>(state.range(0)));
    eng.Frame(1.0f / 60);
    for (auto _ : state) routing.OnDraw();
    state.counters["widgets"] = static_cast<double>(state.range(0) * 31);
}
BENCHMARK(BM_UiFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_UiTapThroughRouting(benchmark::State& state) {
    engine::Engine eng;
    engine::UIRouting::Install(eng);
    BuildMenu(static_cast<int>(state.range(0)));
    eng.Frame(1.0f / 60);
    engine::Input& in = *engine::Input::Find();
    for (auto _ : state) {
        in.Queue(engine::InputEvent::PointerDown({540, 960}));
        eng.Frame(1.0f / 60);
        in.Queue(engine::InputEvent::PointerUp({540, 960}));
        eng.Frame(1.0f / 60);
    }
}
BENCHMARK(BM_UiTapThroughRouting)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
