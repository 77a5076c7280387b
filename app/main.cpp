// plankfall: parses the command line, starts the game on the chosen backend and runs the loop.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/automation/engine_commands.hpp"
#include "engine/automation/script_driver.hpp"
#include "engine/backend/headless/headless_backend.hpp"
#include "engine/core/build_info.hpp"
#include "engine/core/command_line.hpp"
#include "engine/core/engine.hpp"
#include "engine/device/data_folder.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/prefs/prefs_module.hpp"
#include "game/scenes/game_boot.hpp"

#ifdef PLANKFALL_HAVE_SDL
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/backend/sdl/sdl_text_measurer.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#endif

namespace {

int RunScript(engine::Engine& eng, const std::string& path, const std::function<void()>& step,
              float frameSeconds) {
    engine::ScriptDriver driver(eng, step, frameSeconds);
    engine::RegisterEngineScriptCommands(driver);
    game::RegisterScriptCommands(driver);
#ifdef PLANKFALL_HAVE_SDL
    engine::RegisterSdlScriptCommands(driver);
#endif
    if (path == "-") return driver.Run(std::cin, std::cout, std::cerr);
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "plankfall: cannot read script '%s'\n", path.c_str());
        return 2;
    }
    return driver.Run(file, std::cout, std::cerr);
}

/// --screenshot: a PNG of the frame as it is now, through the software renderer.
int WriteScreenshot(const std::string& path) {
#ifdef PLANKFALL_HAVE_SDL
    std::string error;
    return engine::SaveScreenshot(path, error) ? 0 : 1;
#else
    std::fprintf(stderr, "plankfall: --screenshot '%s': built without SDL, cannot draw\n",
                 path.c_str());
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const engine::CommandLineResult cl = engine::ParseCommandLine(args);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "plankfall: %s (see plankfall --help)\n", cl.error.c_str());
        return 2;
    }
    if (cl.options.help) {
        std::fputs(engine::CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (cl.options.version) {
        std::printf("plankfall %s\n", engine::build::kVersion);
        return 0;
    }
    engine::SetOptions(cl.options);
    const engine::AppOptions& opt = engine::Options();
    if (opt.now) engine::DeviceClock::Set(*engine::DeviceClock::Parse(*opt.now));

    std::string error;
    auto folder = engine::ResolveDataFolder(opt.dataDir, error);
    if (folder.empty()) {
        std::fprintf(stderr, "plankfall: %s\n", error.c_str());
        return 2;
    }
    engine::SetDataFolder(folder);

    engine::Engine eng;
#ifdef PLANKFALL_HAVE_SDL
    // Headless runs lay text out with the fonts the window draws with, so that scripts,
    // screenshots and tests see the lines a player sees. The fonts open at the first measure.
    engine::SdlTextMeasurer::Install();
#endif
    auto store = std::make_unique<engine::PrefsStore>();
    if (store->Open(folder) == engine::OpenResult::Locked) {
        std::fprintf(stderr,
                     "plankfall: the save folder '%s' is in use by another running copy of the "
                     "game; close it first\n",
                     folder.c_str());
        return 2;
    }
    eng.AddModule(std::make_unique<engine::PrefsModule>(std::move(store)));
    const game::BootResult boot = game::Boot(eng);
    if (!boot.ok) return boot.exitCode;
    const std::string scene = opt.scene.empty() ? boot.firstScene : opt.scene;
    if (!eng.HasScene(scene)) {
        std::fprintf(stderr, "plankfall: --scene: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    eng.LoadSceneNow(scene);

    int code = 0;
#ifdef PLANKFALL_HAVE_SDL
    if (!opt.headless) {
        engine::SdlBackend window(eng);
        if (!window.Open()) {
            std::fprintf(stderr, "plankfall: cannot open a window (--headless runs without one)\n");
            game::Exit(eng);
            return 2;
        }
        // Scripts step fixed frames in a window too, so they play the same as headless.
        auto step = [&window] { window.StepFrame(engine::HeadlessBackend::kFrameSeconds); };
        if (!opt.script.empty()) {
            code = RunScript(eng, opt.script, step, engine::HeadlessBackend::kFrameSeconds);
        } else if (!opt.screenshot.empty()) {
            step();
        } else {
            window.RunUntilQuit();
        }
        if (code == 0 && !opt.screenshot.empty()) code = WriteScreenshot(opt.screenshot);
        game::Exit(eng);
        return code;
    }
#endif
    engine::HeadlessBackend headless(eng);
    auto step = [&headless] { headless.StepFrame(); };
    if (!opt.script.empty()) {
        code = RunScript(eng, opt.script, step, engine::HeadlessBackend::kFrameSeconds);
    } else if (!opt.screenshot.empty()) {
        step();
    } else {
        headless.RunUntilQuit();
    }
    if (code == 0 && !opt.screenshot.empty()) code = WriteScreenshot(opt.screenshot);
    game::Exit(eng);
    return code;
}
