/*
 * Turns a record into one compact line of JSON and appends it to a file, opening and closing the
 * file on every call.
 */
#include "engine/services/jsonl_file.hpp"

#include <cstdio>

#include "engine/device/data_folder.hpp"

namespace engine {

bool AppendJsonLine(const std::string& fileName, const nlohmann::ordered_json& record,
                    std::string& error) {
    const std::filesystem::path& folder = DataFolder();
    if (folder.empty()) return true;
    const std::filesystem::path path = folder / fileName;
    // Invalid UTF-8 in a value is written replaced rather than throwing.
    const std::string line =
        record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // Append mode keeps the earlier records, and binary mode leaves the newline untranslated.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        error = "cannot open '" + path.string() + "' for appending";
        return false;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // Closing flushes the buffer, so a full disk may show only here; it also runs after a short
    // write, to release the handle.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = "cannot write to '" + path.string() + "'";
        return false;
    }
    return true;
}

}  // namespace engine
