#pragma once
/// Draws one art file whole at a given size, as straight-alpha ARGB words, row after row. The
/// art cache cuts, dissolves and caches what this draws.
///
/// Two forms, chosen when the game is built:
///  - librsvg renders the SVG itself (the desktop build);
///  - a build without librsvg (the web build) reads the picture baked from each SVG when it
///    was built (`art-bake`: the same SVG, rendered by this class's librsvg form at the art's
///    own size in reference pixels, stored as `NAME.png` beside where `NAME.svg` would be) and
///    resamples it to the size asked for.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class ArtRasteriser {
  public:
    ArtRasteriser();
    ~ArtRasteriser();
    ArtRasteriser(const ArtRasteriser&) = delete;
    ArtRasteriser& operator=(const ArtRasteriser&) = delete;

    /// Draws the art at `path` (an SVG file's path; `artSize` its size in SVG user units) into
    /// `argb` at w x h pixels. Keeps what it read of the file for the next call. False with
    /// `error` set (naming the file) otherwise. One thread at a time.
    bool Draw(const std::string& path, Vec2 artSize, int w, int h, std::vector<std::uint32_t>& argb,
              std::string& error);
    /// The same without keeping anything: may run on any thread.
    static bool DrawOnce(const std::string& path, Vec2 artSize, int w, int h,
                         std::vector<std::uint32_t>& argb, std::string& error);

  private:
    struct Files;
    std::unique_ptr<Files> m_files;
};

/// Bilinear sample of a straight-alpha ARGB picture at a point in its pixel units, weighting
/// colour by alpha so that see-through neighbours do not darken an edge.
std::uint32_t SampleArgb(const std::vector<std::uint32_t>& src, int w, int h, float x, float y);

}  // namespace engine
