#pragma once
// What the fuzz targets share: the bytes read as the content readers read a file (the one JSON
// reader), the rule every reader keeps, that a refusal always says why, and a scratch folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include "engine/content/json_file.hpp"

namespace fuzz {

inline std::optional<nlohmann::json> ReadInput(const std::uint8_t* data, std::size_t size,
                                               const std::string& file) {
    std::string error;
    return engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), file,
                                 error);
}

/// A reader that refused (`accepted` false) must have said why.
inline void ExpectReason(bool accepted, const std::string& error) {
    if (!accepted && error.empty()) std::abort();
}

/// A folder of this process's own under the temporary folder, made on first use, for the
/// targets whose reader takes a file rather than bytes.
inline std::filesystem::path ScratchFolder(const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("plankfall-fuzz-" + name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

/// Art lookups that answer both ways, so the readers' art checks run on either side.
inline bool NoArt(const std::string&) { return false; }
inline bool AnyArt(const std::string&) { return true; }

}  // namespace fuzz
