/*
 * Blends the four pixels around a point into one straight-alpha word, repeating the border pixels
 * for points near or past the edge. The picture must be at least 1 x 1.
 */
#include "engine/backend/sdl/art_rasteriser.hpp"

#include <algorithm>

namespace engine {

std::uint32_t SampleArgb(const std::vector<std::uint32_t>& src, int w, int h, float x, float y) {
    // Pixel centres lie at half units: x = 2.5 gives pixel 2 alone, x = 3.0 an even mix of 2 and
    // 3.
    x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(w - 1));
    y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const std::uint32_t p[4] = {src[y0 * w + x0], src[y0 * w + x1], src[y1 * w + x0],
                                src[y1 * w + x1]};
    const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    float a = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        const float pa = static_cast<float>(p[i] >> 24) * wt[i];
        a += pa;
        r += static_cast<float>((p[i] >> 16) & 255) * pa;
        g += static_cast<float>((p[i] >> 8) & 255) * pa;
        b += static_cast<float>(p[i] & 255) * pa;
    }
    // No alpha means no colour, and the divisions below need a above 0.
    if (a <= 0) return 0;
    auto c = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    return (c(a) << 24) | (c(r / a) << 16) | (c(g / a) << 8) | c(b / a);
}

}  // namespace engine
