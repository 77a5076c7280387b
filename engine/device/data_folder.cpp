/*
 * Picks the save folder, creates it if missing, and separately holds the folder the rest of the
 * program reads. Resolving does not store its result: DataFolder stays empty until SetDataFolder
 * is called.
 */
#include "engine/device/data_folder.hpp"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {
std::filesystem::path& Stored() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

std::filesystem::path ResolveDataFolder(const std::string& overrideDir, std::string& error) {
    namespace fs = std::filesystem;
    fs::path dir;
    // The first source that is set wins, and an empty variable counts as unset: with
    // XDG_DATA_HOME="" the folder comes from HOME.
    if (!overrideDir.empty()) {
        dir = overrideDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "plankfall";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "plankfall";
    } else {
        error = "no save folder: neither --data-dir, XDG_DATA_HOME nor HOME is set";
        return {};
    }
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            error = "cannot create save folder '" + dir.string() + "': " + ec.message();
            return {};
        }
        // Only a folder made here has its mode replaced; one that already exists keeps its own.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    } else if (!fs::is_directory(dir, ec)) {
        error = "save folder '" + dir.string() + "' is not a folder";
        return {};
    }
    return dir;
}

const std::filesystem::path& DataFolder() { return Stored(); }
void SetDataFolder(std::filesystem::path folder) { Stored() = std::move(folder); }

}  // namespace engine
