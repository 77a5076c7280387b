#pragma once
// Starts of the built program on one save folder, as a player restarting the game would: each
// run is headless, opens on the main menu with the device clock at a given moment, plays a
// script and exits, and the next run finds what the last one saved.

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/core/program_run.hpp"

namespace live_test {

using program_test::ProgramRun;

/// Writes `script` to `scriptFile` and runs it with the save folder `data` and the clock at
/// `now` ("yyyy-MM-dd HH:mm:ss"); `options` adds command-line options (such as a seed).
inline ProgramRun RunMenuAt(const std::filesystem::path& data,
                            const std::filesystem::path& scriptFile, const std::string& now,
                            const std::string& script, const std::string& options = "") {
    std::ofstream(scriptFile, std::ios::trunc) << script;
    const std::string cmd = "cd /tmp && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                            std::string(PLANKFALL_BINARY) + "' --headless --data-dir '" +
                            data.string() + "' --scene MainMenu " + options + " --now '" + now +
                            "' --script '" + scriptFile.string() + "' 2>&1";
    return program_test::RunCommand(cmd);
}

}  // namespace live_test
