#pragma once
// Designer data of the menu's update notice (content/screens/update_notice.json) and of the
// level picker (content/screens/level_picker.json), with the number of shipped levels the
// picker lists.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct UpdateNoticeContent {
    /// The installed version number.
    int currentVersion = 1;
    std::string storePageAddress;
    std::string packageIdentifier;
};

struct LevelPickerContent {
    /// The settings panel shows the Debug button that opens the picker.
    bool debugEntry = true;
    int columns = 5;
    /// Filled from the level folder, not from the file.
    int totalLevels = 0;
};

struct MenuExtrasContent {
    UpdateNoticeContent updateNotice;
    LevelPickerContent levelPicker;
};

inline constexpr const char* kUpdateNoticeFile = "screens/update_notice.json";
inline constexpr const char* kLevelPickerFile = "screens/level_picker.json";

/// Checks the notice's settings; the store page with the package identifier must be an address
/// the engine would open. `file` names the file in the one-line error.
std::optional<UpdateNoticeContent> ParseUpdateNoticeContent(const nlohmann::json& data,
                                                            const std::string& file,
                                                            std::string& error);
std::optional<LevelPickerContent> ParseLevelPickerContent(const nlohmann::json& data,
                                                          const std::string& file,
                                                          std::string& error);
/// Reads both files and counts the levels of `contentDir`/levels.
std::optional<MenuExtrasContent> LoadMenuExtrasContent(const std::filesystem::path& contentDir,
                                                       std::string& error);

}  // namespace game
