#pragma once
/// Where the designer data lives. Every reader of content asks here, so pointing the game at
/// another folder moves all of it at once.
///
/// The places, in order: the folder PLANKFALL_CONTENT_DIR names when it is set (and only that
/// one, since it was asked for), else share/plankfall beside the installed program
/// (<exe dir>/../share/plankfall), else the content folder of the build tree.

#include <filesystem>
#include <string>

namespace engine {

/// The content folder, or an empty path with `error` set to one line naming every place looked.
std::filesystem::path FindContentFolder(std::string& error);
/// The same with the program's folder and the build tree's content folder given (for tests).
std::filesystem::path FindContentFolder(const std::filesystem::path& programFolder,
                                        const std::filesystem::path& buildTree, std::string& error);

/// The content folder as FindContentFolder finds it; an empty path when there is none (the
/// game's start reports that through FindContentFolder first).
std::filesystem::path ContentFolder();

/// The folder of the running program, or empty when the system does not say.
std::filesystem::path ExecutableFolder();

}  // namespace engine
