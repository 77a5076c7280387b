/*
 * Finds the content folder by trying places in a fixed order: the environment variable, the share
 * folder beside the program's, then the build tree. The first that is a folder wins. If none is,
 * the path is empty and the error tells where it looked.
 */
#include "engine/content/content_folder.hpp"

#include <cstdlib>
#include <system_error>

#include "engine/core/build_info.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& p) {
    // With an error code the check does not throw; a failed query counts as no folder.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

}  // namespace

fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

fs::path FindContentFolder(std::string& error) {
    return FindContentFolder(ExecutableFolder(), build::kBuildTreeContentDir, error);
}

fs::path FindContentFolder(const fs::path& programFolder, const fs::path& buildTree,
                           std::string& error) {
    // A non-empty value is final: if it is wrong the search fails instead of falling back.
    if (const char* named = std::getenv("PLANKFALL_CONTENT_DIR"); named && *named) {
        if (IsFolder(named)) return named;
        error = std::string("no content folder: PLANKFALL_CONTENT_DIR names '") + named +
                "', which is not a folder";
        return {};
    }
    std::string looked;
    if (!programFolder.empty()) {
        // A program in /usr/bin gives /usr/share/plankfall; ".." is resolved as text, without
        // following links.
        const fs::path installed =
            (programFolder / ".." / "share" / "plankfall").lexically_normal();
        if (IsFolder(installed)) return installed;
        looked = "'" + installed.string() + "' (beside the program), ";
    }
    if (IsFolder(buildTree)) return buildTree;
    error = "no content folder: looked in " + looked + "'" + buildTree.string() +
            "' (the build tree); set PLANKFALL_CONTENT_DIR to the game's content folder";
    return {};
}

fs::path ContentFolder() {
    std::string error;
    return FindContentFolder(error);
}

}  // namespace engine
