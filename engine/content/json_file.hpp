#pragma once
/// Reading designer files as JSON, the one way every content reader does it: whatever is wrong
/// with a file (missing, a folder in its place, bad syntax, a number too large for a double,
/// brackets nested without end) comes back as one line naming the file and the entry, never as
/// an exception or a crash.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// How deep objects and arrays may nest. Real files stay far below it; the bound keeps anything
/// that walks a document recursively (copies, dumps, comparisons) well inside the stack.
inline constexpr int kMaxJsonDepth = 64;

struct JsonReadOptions {
    /// A key given twice in the top-level object is a fault (the parser would keep one of the
    /// two silently).
    bool rejectDuplicateTopLevelKeys = false;
};

/// The document in `path`, or nullopt with `error` set to "<path>: <what is wrong>".
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, std::string& error,
                                           const JsonReadOptions& options = {});

/// The same for text already in hand; `file` names it in the message.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, const std::string& file,
                                            std::string& error,
                                            const JsonReadOptions& options = {});

/// The whole bytes of a plain file, or nullopt with `error` set to "<path>: cannot be read" or
/// "<path>: is a folder, not a file".
std::optional<std::string> ReadContentFile(const std::filesystem::path& path, std::string& error);

/// A JSON whole number as a signed 64-bit value; nullopt for anything else, a fraction, or an
/// unsigned number beyond the signed range (which a plain get<> would wrap to a negative).
std::optional<std::int64_t> JsonWholeNumber(const nlohmann::json& value);

/// A JSON number as a finite 32-bit float; nullopt for anything else or a number beyond the
/// float range (which a plain get<float> turns into infinity).
std::optional<float> JsonFloat(const nlohmann::json& value);

}  // namespace engine
