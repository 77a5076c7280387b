/*
 * Turns the colours of the mini game into their designer-data names and back, using one table for
 * both directions.
 */
#include "game/minigame/minigame_color.hpp"

#include <array>

namespace game::minigame {

namespace {
// Indexed by the value of Color, so both orders must agree: entry 8 is "Musterd" because
// Color::Musterd is 8.
constexpr std::array<std::string_view, kColorCount> kNames = {
    "Yellow", "Green", "Blue", "Red", "Cyan", "Black", "Gray",
    "Pink", "Musterd", "Lightpurple", "purple", "Brown", "Lightgreen",
};
}  // namespace

std::string_view ColorName(Color color) {
    const int i = static_cast<int>(color);
    // A value outside 0 to 12 gives an empty view.
    return i >= 0 && i < kColorCount ? kNames[static_cast<std::size_t>(i)] : std::string_view{};
}

std::optional<Color> ColorFromName(std::string_view name) {
    for (int i = 0; i < kColorCount; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Color>(i);
    }
    return std::nullopt;
}

}  // namespace game::minigame
