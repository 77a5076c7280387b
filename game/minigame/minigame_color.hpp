#pragma once
// The colours of the sorting mini game's holes and screws. The numbers are stored in designer
// data by name, never by number, but the order is the game's own and stays.

#include <optional>
#include <string_view>

namespace game::minigame {

enum class Color : int {
    Yellow = 0,
    Green = 1,
    Blue = 2,
    Red = 3,
    Cyan = 4,
    Black = 5,
    Gray = 6,
    Pink = 7,
    Musterd = 8,
    Lightpurple = 9,
    purple = 10,
    Brown = 11,
    Lightgreen = 12,
};

inline constexpr int kColorCount = 13;

/// "Yellow" for Color::Yellow: the name designer data uses.
std::string_view ColorName(Color color);
/// The colour spelled `name` exactly; none for an unknown name.
std::optional<Color> ColorFromName(std::string_view name);

}  // namespace game::minigame
