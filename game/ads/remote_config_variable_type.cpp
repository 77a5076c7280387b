#include "game/ads/remote_config_variable_type.hpp"

namespace game {

std::string_view RemoteConfigVariableTypeName(RemoteConfigVariableType type) {
    switch (type) {
        case RemoteConfigVariableType::BoolType:
            return "bool";
        case RemoteConfigVariableType::IntegerType:
            return "int";
        case RemoteConfigVariableType::FloatType:
            return "float";
        case RemoteConfigVariableType::StringType:
            return "string";
    }
    return "bool";
}

std::optional<RemoteConfigVariableType> RemoteConfigVariableTypeFromName(std::string_view name) {
    for (auto t : {RemoteConfigVariableType::BoolType, RemoteConfigVariableType::IntegerType,
                   RemoteConfigVariableType::FloatType, RemoteConfigVariableType::StringType}) {
        if (RemoteConfigVariableTypeName(t) == name) return t;
    }
    return std::nullopt;
}

}  // namespace game
