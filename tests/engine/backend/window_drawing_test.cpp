// How the window chooses to draw: a software GL driver is no GPU, a machine without GPU device
// nodes does not load GL at all, and then the compositor draws into the window's own surface,
// leaving a frame that did not change alone and drawing only what did.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/gpu_probe.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#include "engine/core/command_line.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(GpuProbe, SoftwareRasterisersAreNoGpu) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The AMD name contains "LLVM" just as the llvmpipe one does, so that word alone must not mark
    // a driver as software. An empty name counts as not software.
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
        // An entry ending in a slash is made as a folder, any other as a file. Entries must not be
        // empty, because the loop reads their last character.
        std::vector<const char*> nodes;
        bool mayHaveGpu;
    };
    // A dri folder that exists, or holds only another folder, is not enough: "dri/by-path/" gives
    // false, while "dri/card0" gives true.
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
                // An ordinary one-byte file stands in for the device node, as creating a real one
                // needs root rights.
                std::ofstream(p).put('\0');
            }
        }
#ifdef __linux__
        EXPECT_EQ(GpuProbe::MayHaveGpu(dev.string()), c.mayHaveGpu) << c.what;
#else
        // Outside Linux these nodes say nothing about the hardware, so the answer must be true for
        // every case, even the empty folder.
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

Uint32& WindowPixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

TEST(SoftwareWindow, IdleFramesAreNotRedrawnAndTheNextChangeIsShown) {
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
        SceneObject* canvas = CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        // Reference pixels (1080 x 1920); the window shows them at a quarter.
        auto widget = [&](float x, float y, Color colour) {
            RectTransform* rt = CreateUiObject("Widget", canvas);
            rt->SetAnchors({0, 1}, {0, 1});
            rt->pivot = {0, 1};
            rt->sizeDelta = {200, 200};
            rt->SetAnchoredPosition({x, -y});
            rt->Owner()->AddComponent<Image>()->color = colour;
            return rt;
        };
        widget(100, 100, {1, 0, 0, 1});
        RectTransform* moving = widget(600, 1200, {0, 1, 0, 0.5f});
        SdlBackend window(eng);
        ASSERT_TRUE(window.Open());
        ASSERT_TRUE(window.IsCompositorDrawing());
        window.StepFrame(1.0f / 60);
        SDL_Surface* surface = SDL_GetWindowSurface(window.Window());
        ASSERT_NE(surface, nullptr);
        const auto& changed = window.Compositor()->ChangedRects();
        EXPECT_EQ(changed.size(), 1u);
        // Marks the window's pixels where nothing should be drawn again: on the red square, on
        // the background, and where the green one is.
        const Uint32 mark = 0xFF123456u;
        const std::pair<int, int> marks[] = {{50, 50}, {200, 50}, {175, 325}};
        for (auto [x, y] : marks) WindowPixel(surface, x, y) = mark;
        for (int i = 0; i < 5; ++i) {
            window.StepFrame(1.0f / 60);
            EXPECT_TRUE(changed.empty()) << "idle frame " << i;
        }
        for (auto [x, y] : marks) EXPECT_EQ(WindowPixel(surface, x, y), mark) << x << "," << y;
        EXPECT_EQ(window.PresentedFrames(), 6u);

        // The green square moves: its old and new places are drawn, the rest is left alone.
        moving->SetAnchoredPosition({650, -1250});
        window.StepFrame(1.0f / 60);
        ASSERT_FALSE(changed.empty());
        EXPECT_EQ(WindowPixel(surface, 50, 50), mark);
        EXPECT_EQ(WindowPixel(surface, 200, 50), mark);
        // Exactly the picture drawn whole from scratch, but for the marks left alone.
        SoftwareFrame fresh(surface->w, surface->h);
        ASSERT_TRUE(fresh.Ok());
        fresh.Draw();
        int differing = 0;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const bool marked = (x == 50 && y == 50) || (x == 200 && y == 50);
                if (marked) continue;
                differing += (WindowPixel(surface, x, y) & 0xFFFFFFu) !=
                             (fresh.PixelAt(x, y) & 0xFFFFFFu);
            }
        }
        EXPECT_EQ(differing, 0);
        // The mark that sat on the green square's old place is gone.
        EXPECT_NE(WindowPixel(surface, 175, 325), mark);
    }
    SetOptions({});
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    LogSink::SetEcho(true);
}

}  // namespace
}  // namespace engine
