// plankfall: parses the command line, starts the game on the chosen backend and runs the loop.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/automation/script_driver.hpp"
#include "engine/backend/headless/headless_backend.hpp"
#include "engine/core/build_info.hpp"
#include "engine/core/command_line.hpp"
#include "engine/core/engine.hpp"
#include "engine/device/data_folder.hpp"
#include "engine/device/device_clock.hpp"
#include "engine/device/device_script_commands.hpp"
#include "engine/device/random.hpp"
#include "engine/prefs/prefs_module.hpp"
#include "engine/ui/ui_script_commands.hpp"
#include "game/scenes/game_boot.hpp"

#ifdef PLANKFALL_HAVE_SDL
#include "engine/backend/sdl/message_box.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/backend/sdl/sdl_text_measurer.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#include "engine/backend/sdl/text_contrast.hpp"
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

int RunScriptFrom(engine::Engine& eng, std::istream& in, std::ostream& out, std::ostream& err,
                  const std::function<void()>& step, float frameSeconds) {
    engine::ScriptDriver driver(eng, step, frameSeconds);
    // The driver knows no module: each one that serves scripts adds its own commands.
    engine::RegisterDeviceScriptCommands(driver);
    engine::RegisterPrefsScriptCommands(driver);
    engine::RegisterUiScriptCommands(driver);
    game::RegisterScriptCommands(driver);
#ifdef PLANKFALL_HAVE_SDL
    engine::RegisterSdlScriptCommands(driver);
    engine::RegisterTextContrastScriptCommands(driver);
#endif
    return driver.Run(in, out, err);
}

int RunScript(engine::Engine& eng, const std::string& path, const std::function<void()>& step,
              float frameSeconds) {
    if (path == "-") return RunScriptFrom(eng, std::cin, std::cout, std::cerr, step, frameSeconds);
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "plankfall: cannot read script '%s'\n", path.c_str());
        return 2;
    }
    return RunScriptFrom(eng, file, std::cout, std::cerr, step, frameSeconds);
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

/// Exit codes beyond the script driver's 0 (done), 1 (an expect failed) and 2 (bad input, or
/// the game refused to start).
constexpr int kExitUnsaved = 3;  ///< the latest changes could not be written to the save
constexpr int kExitFatal = 4;    ///< an internal error stopped the game (the save was written)

/// Problems with the files named on the command line, found before anything starts. Empty when
/// none.
std::string CheckNamedFiles(const engine::AppOptions& opt) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!opt.script.empty() && opt.script != "-") {
        if (fs::is_directory(opt.script, ec)) {
            return "--script '" + opt.script + "' is a folder, not a script file";
        }
        if (!fs::exists(opt.script, ec)) return "--script '" + opt.script + "': no such file";
    }
    if (!opt.screenshot.empty()) {
        const fs::path parent = fs::path(opt.screenshot).parent_path();
        if (fs::is_directory(opt.screenshot, ec)) {
            return "--screenshot '" + opt.screenshot + "' is a folder, not a file name";
        }
        if (!parent.empty() && !fs::is_directory(parent, ec)) {
            return "--screenshot '" + opt.screenshot + "': the folder '" + parent.string() +
                   "' does not exist";
        }
    }
    return {};
}

/// News that stops or threatens the game: the log (standard error) has it already; in a window
/// the player also gets a box, since a player who started from a menu never sees the log.
void TellPlayer(const engine::AppOptions& opt, const std::string& text) {
#ifdef PLANKFALL_HAVE_SDL
    if (!opt.headless) engine::ShowErrorBox(text);
#else
    (void)opt;
    (void)text;
#endif
}

/// A fatal error that escaped everything (or happened where no exception may pass): write the
/// save first, then end.
[[noreturn]] void SaveThenAbort() {
    static bool once = false;
    if (!once) {
        once = true;
        std::string what = "unknown error";
        if (const std::exception_ptr e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
            }
        }
        std::fprintf(stderr, "plankfall: fatal error: %s\n", what.c_str());
        engine::Prefs().Flush();
    }
    std::abort();
}

#ifdef __EMSCRIPTEN__
/// What the page's functions (below) act on, once the window is open.
struct WebPage {
    engine::Engine* engine = nullptr;
    engine::SdlBackend* window = nullptr;
    std::string output;
    int code = 0;
};
WebPage& Page() {
    static WebPage page;
    return page;
}
#endif

/// Runs the started game until it ends; returns the exit code.
int Play(engine::Engine& eng, const engine::AppOptions& opt) {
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
#ifdef __EMSCRIPTEN__
        // The page runs the frames after main() has returned: the window lives on with them.
        auto& window = *new engine::SdlBackend(eng);
#else
        engine::SdlBackend window(eng);
#endif
        if (!window.Open()) {
            std::fprintf(stderr, "plankfall: cannot open a window (--headless runs without one)\n");
            return 2;
        }
        // Scripts step fixed frames in a window too, so they play the same as headless.
        auto step = [&window] { window.StepFrame(engine::HeadlessBackend::kFrameSeconds); };
        if (!opt.script.empty()) {
            code = RunScript(eng, opt.script, step, engine::HeadlessBackend::kFrameSeconds);
        } else if (!opt.screenshot.empty()) {
            step();
        } else {
#ifdef __EMSCRIPTEN__
            Page().engine = &eng;
            Page().window = &window;
            // Every write of the save reaches the browser's storage (the page copies it).
            engine::Prefs().SetOnWritten(
                [] { EM_ASM(if (Module.plankfallSaved) Module.plankfallSaved();); });
            EM_ASM(if (Module.plankfallStarted) Module.plankfallStarted(););
#endif
            window.RunUntilQuit();
        }
        if (code == 0 && !opt.screenshot.empty()) code = WriteScreenshot(opt.screenshot);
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
    return code;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The page's side of the game (shell.js): the script driver, the save and the back gesture.
extern "C" {

/// Runs script lines (the scenario commands) on the running game, frame by frame as a script
/// does, and returns what they printed, errors included. plankfall_last_code() gives the exit
/// code a script run would have ended with.
EMSCRIPTEN_KEEPALIVE const char* plankfall_script(const char* lines) {
    WebPage& page = Page();
    if (!page.engine || !page.window) {
        page.code = 2;
        page.output = "plankfall: the game has not started yet\n";
        return page.output.c_str();
    }
    std::istringstream in(lines ? lines : "");
    std::ostringstream out;
    engine::SdlBackend* window = page.window;
    auto step = [window] { window->StepFrame(engine::HeadlessBackend::kFrameSeconds); };
    page.code =
        RunScriptFrom(*page.engine, in, out, out, step, engine::HeadlessBackend::kFrameSeconds);
    page.output = out.str();
    return page.output.c_str();
}

EMSCRIPTEN_KEEPALIVE int plankfall_last_code() {
    return Page().code;
}

/// Writes the save now (the page is being hidden or closed).
EMSCRIPTEN_KEEPALIVE int plankfall_flush() {
    WebPage& page = Page();
    auto* module = page.engine ? page.engine->GetModule<engine::PrefsModule>() : nullptr;
    return module && module->Flush() ? 1 : 0;
}

/// The browser's back gesture: the phone's back key.
EMSCRIPTEN_KEEPALIVE void plankfall_back() {
    if (Page().window) Page().window->PressBack();
}

}  // extern "C"
#endif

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
    // The options, the store and the log belong to the engine: it exists before any of them.
#ifdef __EMSCRIPTEN__
    // In a browser the page runs the frames after main() returns: the engine lives on.
    auto& eng = *new engine::Engine;
#else
    engine::Engine eng;
#endif
    engine::SetOptions(cl.options);
    engine::Random::ReseedFromOptions();
    const engine::AppOptions& opt = engine::Options();
    if (opt.now) engine::DeviceClock::Set(*engine::DeviceClock::Parse(*opt.now));
    if (const std::string problem = CheckNamedFiles(opt); !problem.empty()) {
        std::fprintf(stderr, "plankfall: %s\n", problem.c_str());
        return 2;
    }

    std::string error;
    auto folder = engine::ResolveDataFolder(opt.dataDir, error);
    if (folder.empty()) {
        std::fprintf(stderr, "plankfall: %s\n", error.c_str());
        TellPlayer(opt, error);
        return 2;
    }
    engine::SetDataFolder(folder);

    std::set_terminate(SaveThenAbort);
#ifdef PLANKFALL_HAVE_SDL
    // Headless runs lay text out with the fonts the window draws with, so that scripts,
    // screenshots and tests see the lines a player sees. The fonts open at the first measure.
    engine::SdlTextMeasurer::Install();
#endif
    auto store = std::make_unique<engine::PrefsStore>();
    // A save folder that cannot hold the save stops the start: playing on would throw the
    // player's progress away at exit. The store's one error line names the folder and why.
    if (store->Open(folder) != engine::OpenResult::Ok) {
        std::string text = store->OpenError();
        // The log's "prefs: " tag means nothing to a player.
        if (text.rfind("prefs: ", 0) == 0) text.erase(0, 7);
        TellPlayer(opt, text + "\n\nThe game did not start.");
        return 2;
    }
    auto& prefs = eng.AddModule(std::make_unique<engine::PrefsModule>(std::move(store)));
    if (!opt.headless) {
        prefs.SetPlayerNotice([&opt](const std::string& text) { TellPlayer(opt, text); });
    }

    int code = 0;
    try {
        code = Play(eng, opt);
#ifdef __EMSCRIPTEN__
        if (Page().window) return code;  // the page plays on; nothing ends here
#endif
        game::Exit(eng);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plankfall: fatal error: %s\n", e.what());
        // The module is gone if shutting down got that far; it flushed on its way out then.
        if (auto* module = eng.GetModule<engine::PrefsModule>()) module->Flush();
        code = kExitFatal;
    }
    if (engine::UnsavedAtExit() && code == 0) code = kExitUnsaved;
    return code;
}
