// What filling a landscape window's bars from the picture's edges costs per frame: a 1920 x 1080
// window with the portrait picture in its middle, once with an edge that changes every frame
// (each bar written anew) and once with a still edge (the bars are left as they are).

#include <benchmark/benchmark.h>

#ifdef PLANKFALL_HAVE_SDL
#include <SDL.h>

#include "engine/backend/sdl/letterbox.hpp"
#include "engine/backend/sdl/software_compositor.hpp"

namespace {

void BarFill(benchmark::State& state, bool edgeChanges) {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    const engine::Rect vp =
        engine::Letterbox::For({1080, 1920}, {1920, 1080}, {1920, 1080}).Viewport();
    const SDL_Rect picture{static_cast<int>(vp.x), static_cast<int>(vp.y),
                           static_cast<int>(vp.width), static_cast<int>(vp.height)};
    engine::SoftwareCompositor compositor;
    std::uint32_t colour = 0xFF4080C0u;
    for (auto _ : state) {
        if (edgeChanges) colour ^= 0x00010101u;
        SDL_FillRect(target, &picture, colour);
        compositor.Begin(target, vp);
        compositor.ExtendIntoBars(0x574F3Fu);
    }
    SDL_FreeSurface(target);
}

void BM_BarFillEdgeChanging(benchmark::State& state) {
    BarFill(state, true);
}
void BM_BarFillEdgeStill(benchmark::State& state) {
    BarFill(state, false);
}

}  // namespace

BENCHMARK(BM_BarFillEdgeChanging)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarFillEdgeStill)->Unit(benchmark::kMillisecond);
#endif
