#pragma once
// The skin store's designer data (content/skins.json): the entries of its four pages in page
// order, each with the art the game shows for it and the store's pictures of it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct SkinEntryContent {
    /// The art shown in the game: the figure, the board, the screw head or the background.
    std::string look;
    /// Nuts only: the shank under a lifted screw's head.
    std::string thread;
    /// The store's picture of the entry (the look when the file leaves it out).
    std::string picture;
    /// The locked picture of a screw character or nut entry; empty on the other pages.
    std::string lockedPicture;
};

struct SkinContent {
    std::vector<SkinEntryContent> characters;
    std::vector<SkinEntryContent> boards;
    std::vector<SkinEntryContent> nuts;
    std::vector<SkinEntryContent> backgrounds;
};

inline constexpr const char* kSkinsFile = "skins.json";

/// Checks and reads the file's JSON; `file` names it in the one-line error ("file: entry: what").
/// Art names are checked against `artExists` when it is given.
std::optional<SkinContent> ParseSkinContent(
    const nlohmann::json& data, const std::string& file, std::string& error,
    const std::function<bool(const std::string&)>& artExists = {});
std::optional<SkinContent> LoadSkinContent(const std::filesystem::path& contentDir,
                                           std::string& error);

/// Reads and keeps the file for the scene builders; returns the error line or empty.
std::string LoadSkinSettings(const std::filesystem::path& contentDir);
/// The kept data, read from the content folder on first use when nothing was loaded (empty
/// pages, with the error logged, when that fails).
const SkinContent& SkinSettings();

/// A picture list indexed by a profile's current skin number: element 0 (before any choice)
/// and element k (entry k) — one more than the page has entries. `art` picks the name.
std::vector<std::string> SkinNamesByNumber(const std::vector<SkinEntryContent>& page,
                                           std::string SkinEntryContent::*art);

}  // namespace game
