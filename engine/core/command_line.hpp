#pragma once
/// The program's command line, parsed once at start and readable by every module.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    enum class WindowMode { Default, Windowed, Fullscreen };
    WindowMode windowMode = WindowMode::Default;
    int width = 0;   // --size, 0 when not given
    int height = 0;
    std::string dataDir;              // --data-dir, empty: the per-user data folder
    std::optional<std::string> now;   // --now "yyyy-MM-dd HH:mm:ss"
    std::optional<std::uint32_t> seed;
    bool offline = false;
    std::string remoteConfig;         // --remote-config FILE
    std::string adNetwork;            // --ad-network FILE
    std::string scene;                // --scene NAME
    bool headless = false;
    std::string script;               // --script FILE or "-"
    std::string screenshot;           // --screenshot FILE
    bool help = false;
    bool version = false;
};

struct CommandLineResult {
    AppOptions options;
    /// One line naming the bad flag or value; empty when the line parsed.
    std::string error;
};

/// `args` without the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineHelp();

/// The options the program started with (defaults until SetOptions).
const AppOptions& Options();
void SetOptions(AppOptions options);

}  // namespace engine
