#pragma once
/// A picture in memory: straight-alpha ARGB words, row after row. The software compositor draws
/// from these; the id tells pictures apart even when one is freed and another takes its place.

#include <cstdint>
#include <vector>

namespace engine {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint64_t id = NextId();

    static std::uint64_t NextId() {
        static std::uint64_t next = 1;
        return next++;
    }
};

}  // namespace engine
