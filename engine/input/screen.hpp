#pragma once
/// The window's size in pixels, as the backend reports it. Widgets lay themselves out against it
/// and the camera maps world points onto it. Screen points (the pointer, the camera's screen
/// conversions, widget hit tests) are pixels from the window's top-left corner, x to the right
/// and y down.

#include "engine/core/math.hpp"

namespace engine {

class Screen {
  public:
    /// Portrait phone reference, used until a backend reports its window.
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    /// Width in pixels.
    static int Width();
    /// Height in pixels.
    static int Height();
    static Vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    /// Called by the backend when the window is created or resized. Sizes below one pixel are
    /// taken as one, so that layout never divides by zero.
    static void SetSize(int width, int height);
    /// Back to the portrait reference (tests).
    static void Reset() { SetSize(kDefaultWidth, kDefaultHeight); }
};

}  // namespace engine
