// How the window chooses to draw: a software GL driver is no GPU, a machine without GPU device
// nodes does not load GL at all, and then the compositor draws into the window's own surface.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/gpu_probe.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/core/command_line.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(GpuProbe, SoftwareRasterisersAreNoGpu) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI SWRAST", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GpuProbe::IsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
    }
}

TEST(GpuProbe, AGpuNeedsADeviceNode) {
    const fs::path dev = fs::temp_directory_path() / "plankfall_gpu_probe_dev";
    struct Case {
        const char* what;
        std::vector<const char*> nodes;
        bool mayHaveGpu;
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"an empty dri folder", {"dri/"}, false},
        {"only the by-path links", {"dri/by-path/"}, false},
        {"a render node", {"dri/renderD128"}, true},
        {"a card", {"dri/card0"}, true},
        {"the NVIDIA control node", {"nvidiactl"}, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dev);
        fs::create_directories(dev);
        for (const char* node : c.nodes) {
            const fs::path p = dev / node;
            if (std::string(node).back() == '/') {
                fs::create_directories(p);
            } else {
                fs::create_directories(p.parent_path());
                std::ofstream(p).put('\0');
            }
        }
#ifdef __linux__
        EXPECT_EQ(GpuProbe::MayHaveGpu(dev.string()), c.mayHaveGpu) << c.what;
#else
        EXPECT_TRUE(GpuProbe::MayHaveGpu(dev.string())) << c.what;
#endif
    }
    fs::remove_all(dev);
}

// A real window on SDL's offscreen video driver, which has no GPU behind it.
TEST(SoftwareWindow, TheCompositorDrawsFramesIntoTheWindowSurface) {
    if (GpuProbe::MayHaveGpu()) GTEST_SKIP() << "this machine may have a GPU: GL would be tried";
    LogSink::SetEcho(false);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    AppOptions options;
    options.width = 270;
    options.height = 480;
    SetOptions(options);
    {
        Engine eng;
        auto* cam = CreateObject("Main Camera")->AddComponent<Camera>();
        cam->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
        SdlBackend window(eng);
        ASSERT_TRUE(window.Open());
        EXPECT_TRUE(window.IsCompositorDrawing());
        EXPECT_TRUE(window.IsSoftwareRenderer());
        EXPECT_EQ(window.Renderer(), nullptr);
        window.StepFrame(1.0f / 60);
        window.StepFrame(1.0f / 60);
        EXPECT_EQ(window.PresentedFrames(), 2u);
        SDL_Surface* surface = SDL_GetWindowSurface(window.Window());
        ASSERT_NE(surface, nullptr);
        Uint8 r = 0, g = 0, b = 0;
        const auto* row =
            static_cast<const Uint8*>(surface->pixels) + surface->pitch * (surface->h / 2);
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[surface->w / 2], surface->format, &r, &g,
                   &b);
        EXPECT_NEAR(r, 51, 1);
        EXPECT_NEAR(g, 102, 1);
        EXPECT_NEAR(b, 153, 1);
        EXPECT_EQ(LogSink::CountOf("window: drawing with the software compositor"), 1u);
    }
    // The options and the log went with the engine; the hints are the process's.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

}  // namespace
}  // namespace engine
