// Cost of drawing one gameplay frame at the reference size (1080 x 1920) with SDL's software
// renderer: a background, the board, 90 board holes, 30 tinted planks (each with two plank
// holes) at several angles and 60 screws with their shadows. The art is cached after the first
// frame, so this measures drawing, not SVG rendering.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/software_frame.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sorting_group.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

// Creates one object with one sprite on it and returns the renderer, so that the caller can go on
// to change its draw mode or size.
engine::SpriteRenderer* Sprite(engine::SpriteLibrary& lib, const char* name, engine::Vec3 p,
                               const char* layer, int order = 0,
                               engine::SceneObject* parent = nullptr) {
    auto* o = engine::CreateObject(name, parent);
    // With a parent, p is an offset in the parent's own space and turns with it; without one it is
    // a place in the world.
    if (parent) {
        o->GetTransform().SetLocalPosition(p);
    } else {
        o->GetTransform().SetPosition(p);
    }
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = lib.Get(name);
    r->SetSortingLayerName(layer);
    r->sortingOrder = order;
    return r;
}

// Fills the running engine with a fixed scene. Everything is computed from loop counters and
// nothing is random, so separate runs draw the same picture and their times can be compared.
void BuildGameplayFrame(engine::SpriteLibrary& lib, float cameraTilt) {
    auto* cam = engine::CreateObject("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->GetTransform().SetEulerAngles({0, 0, cameraTilt});
    cam->AddComponent<engine::Camera>()->orthographicSize = 9.6f;
    Sprite(lib, "bg_sunrise", {0, 0, 0}, "Background");
    auto* board = Sprite(lib, "board_oak", {0, -0.4f, 0}, "Board");
    board->drawMode = engine::SpriteDrawMode::Sliced;
    board->size = {9.8f, 13.4f};
    // 9 x 10 board holes.
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 9; ++col) {
            // Columns run from x = -4 to 4 and rows from y = -6.3 to 4.95. Order 1 places the
            // holes over the board, which has order 0 in the same layer.
            Sprite(lib, "hole", {-4.0f + col * 1.0f, -6.3f + row * 1.25f, 0}, "Board", 1);
        }
    }
    const engine::Color tints[] = {{0.98f, 0.72f, 0.45f, 1},
                                   {0.62f, 0.84f, 0.52f, 1},
                                   {0.55f, 0.75f, 0.95f, 1},
                                   {0.95f, 0.58f, 0.62f, 1},
                                   {0.85f, 0.7f, 0.95f, 1}};
    const char* skins[] = {"screw_silver", "screw_gold", "screw_copper", "screw_blue"};
    for (int i = 0; i < 30; ++i) {
        // Four lengths in turn: 2.4, 3.2, 4.0 and 4.8.
        const float length = 2.4f + static_cast<float>(i % 4) * 0.8f;
        auto* plank = engine::CreateObject("Plank" + std::to_string(i));
        // Three columns by ten rows: i % 3 picks x from -2.5, 0 and 2.5, and the integer division
        // i / 3 picks the row, from y = -5.5 up to 5.3.
        plank->GetTransform().SetPosition({-2.5f + static_cast<float>(i % 3) * 2.5f,
                                           -5.5f + static_cast<float>(i / 3) * 1.2f, 0});
        // Spreads the angles over -90 to 89 degrees: plank 0 gets -90, plank 1 gets -53 and plank
        // 5 gets 185 % 180 - 90 = -85. As 37 and 180 share no factor, no two of the thirty planks
        // have the same angle.
        plank->GetTransform().SetEulerAngles({0, 0, static_cast<float>((i * 37) % 180) - 90});
        // The group gives each plank its own place in the layer with its holes sorted inside it.
        // Sorted singly, the holes, at order 1, would show through planks lying on top of them.
        auto* group = plank->AddComponent<engine::SortingGroup>();
        group->SetSortingLayerName("Wood");
        group->sortingOrder = i;
        auto* wood = plank->AddComponent<engine::SpriteRenderer>();
        wood->sprite = lib.Get("plank");
        wood->drawMode = engine::SpriteDrawMode::Sliced;
        wood->size = {length, 1.0f};
        wood->color = tints[i % 5];
        wood->SetSortingLayerName("Wood");
        for (int end = 0; end < 2; ++end) {
            // Half a unit in from each end: -0.7 and 0.7 on a plank of 2.4, -1.9 and 1.9 on one of
            // 4.8.
            const float x = (end ? 1 : -1) * (length / 2 - 0.5f);
            Sprite(lib, "plank_hole", {x, 0, 0}, "Wood", 1, plank);
            // Screws are not children of the plank, so the hole's place is converted to world
            // space. This needs the plank's position and angle to be set already.
            const engine::Vec3 screw = plank->GetTransform().TransformPoint({x, 0, 0});
            // The offset is added after the conversion, in world space, so shadows all fall the
            // same way whatever the plank's angle.
            Sprite(lib, "screw_shadow", screw + engine::Vec3{0.06f, -0.08f, 0}, "Screw", 0);
            // Adding end gives the two screws of one plank different skins; plank 3 gets blue,
            // then wraps round to silver.
            Sprite(lib, skins[(i + end) % 4], screw, "Screw", 1);
        }
    }
}

void DrawGameplay(benchmark::State& state, float cameraTilt) {
    engine::LogSink::SetEcho(false);
    engine::Screen::Reset();
    engine::Engine eng;
    std::string error;
    auto lib = engine::SpriteLibrary::Load(PLANKFALL_BENCH_CONTENT_DIR "/art/sprites.json", error);
    if (!lib) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The library is made current before the scene is built and drawn, and the early return above
    // comes before this, so it has nothing to undo.
    engine::SpriteLibrary::SetCurrent(lib.get());
    BuildGameplayFrame(*lib, cameraTilt);
    engine::SoftwareFrame frame(1080, 1920);
    frame.Draw();  // renders and caches the art
    for (auto _ : state) {
        frame.Draw();
        // Reading the centre pixel makes the drawn result count as used.
        benchmark::DoNotOptimize(frame.PixelAt(540, 960));
    }
    // The scene has 302 sprite renderers to hold this counter against: background, board, 90 board
    // holes, 30 planks, 60 plank holes, 60 shadows and 60 screws.
    state.counters["sprites"] = frame.Painter().LastStats().sprites;
    // lib is declared after eng and so is destroyed before it. Clearing the current library here
    // keeps the engine's shutdown from finding a pointer to a library that is gone.
    engine::SpriteLibrary::SetCurrent(nullptr);
}

void BM_DrawGameplaySoftware(benchmark::State& state) {
    DrawGameplay(state, 0);
}
BENCHMARK(BM_DrawGameplaySoftware)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The same frame with the camera turned a little, as the game's tilt effect does: every sprite
// is drawn rotated.
void BM_DrawGameplaySoftwareTilted(benchmark::State& state) {
    DrawGameplay(state, 4);
}
BENCHMARK(BM_DrawGameplaySoftwareTilted)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
