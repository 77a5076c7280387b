#pragma once
/// Key names as game code and scripts write them: "A".."Z", "0".."9", "F1".."F12", "Escape",
/// "Space", "Return", "Tab", "Backspace", "Delete", "Up", "Down", "Left", "Right",
/// "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt".

#include <string>
#include <string_view>

namespace engine {

/// The canonical spelling of a key name: single letters upper case, other names matched without
/// regard to case ("escape" -> "Escape"). Returns an empty string for a name that is no key.
std::string NormalizeKeyName(std::string_view name);

}  // namespace engine
