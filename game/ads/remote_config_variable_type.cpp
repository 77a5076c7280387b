/*
 * Turns the entry types into their text names and back, with both directions reading one
 * compile-time table so they cannot drift apart.
 */
#include "game/ads/remote_config_variable_type.hpp"

#include "engine/core/enum_names.hpp"

namespace game {

constexpr auto kRemoteConfigVariableTypeNames = engine::MakeEnumNames<RemoteConfigVariableType>(
    {{RemoteConfigVariableType::BoolType, "bool"},
     {RemoteConfigVariableType::IntegerType, "int"},
     {RemoteConfigVariableType::FloatType, "float"},
     {RemoteConfigVariableType::StringType, "string"}},
    "bool");
// The check names the last enumerator: a type added after StringType needs a table row and this
// argument moved to it.
static_assert(kRemoteConfigVariableTypeNames.Covers(RemoteConfigVariableType::StringType),
              "every value needs its name");

std::string_view RemoteConfigVariableTypeName(RemoteConfigVariableType type) {
    return kRemoteConfigVariableTypeNames.Name(type);
}

std::optional<RemoteConfigVariableType> RemoteConfigVariableTypeFromName(std::string_view name) {
    return kRemoteConfigVariableTypeNames.FromName(name);
}

}  // namespace game
