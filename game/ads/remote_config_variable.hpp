#pragma once
// One entry of the remote configuration table: which identifier it carries, which value field is
// in use, and the four value fields.

#include <cstdint>
#include <string>

#include "game/ads/ad_placeholders.hpp"
#include "game/ads/remote_config_variable_type.hpp"

namespace game {

struct RemoteConfigVariable {
    AD_Placeholders placeholderName = AD_Placeholders::canShowBanner;
    RemoteConfigVariableType variableType = RemoteConfigVariableType::BoolType;
    bool boolValue = true;
    std::int32_t integerValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

}  // namespace game
