#pragma once
/// Appends records, one JSON object a line, to a file in the save folder: the stand-ins'
/// record of what the outside services were sent.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// Appends `record` and a newline to `DataFolder()/fileName`. Returns false (and sets `error`)
/// when the file cannot be written; with no save folder set it writes nothing and returns true.
bool AppendJsonLine(const std::string& fileName, const nlohmann::ordered_json& record,
                    std::string& error);

}  // namespace engine
