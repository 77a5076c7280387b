#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// The save folder: `overrideDir` when given, else the per-user data folder
/// ($XDG_DATA_HOME/plankfall, or ~/.local/share/plankfall). Created with mode 0700 when missing.
/// Returns an empty path and sets `error` when it cannot be made.
std::filesystem::path ResolveDataFolder(const std::string& overrideDir, std::string& error);

/// The folder resolved at start (empty before).
const std::filesystem::path& DataFolder();
void SetDataFolder(std::filesystem::path folder);

}  // namespace engine
