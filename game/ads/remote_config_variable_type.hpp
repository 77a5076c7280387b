#pragma once
// Which of a remote configuration entry's four value fields is in use.

#include <optional>
#include <string_view>

namespace game {

enum class RemoteConfigVariableType {
    BoolType = 0,
    IntegerType = 1,
    FloatType = 2,
    StringType = 3,
};

/// "bool", "int", "float", "string": the names the content files use.
std::string_view RemoteConfigVariableTypeName(RemoteConfigVariableType type);
std::optional<RemoteConfigVariableType> RemoteConfigVariableTypeFromName(std::string_view name);

}  // namespace game
