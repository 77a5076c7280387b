/*
 * Keeps the window size in EngineLocal storage, starting from the default dimensions.
 */
#include "engine/input/screen.hpp"

#include <algorithm>

#include "engine/core/engine_local.hpp"

namespace engine {
namespace {
struct ScreenSize {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};
ScreenSize& Stored() {
    return EngineLocal<ScreenSize>();
}
}  // namespace

int Screen::Width() {
    return Stored().width;
}
int Screen::Height() {
    return Stored().height;
}

void Screen::SetSize(int width, int height) {
    // Each side is clamped on its own: SetSize(0, 600) stores 1 by 600.
    Stored().width = std::max(1, width);
    Stored().height = std::max(1, height);
}

}  // namespace engine
