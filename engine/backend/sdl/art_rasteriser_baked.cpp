// The form of ArtRasteriser for a build without librsvg: each SVG was baked to a PNG beside it
// when the game was built; this reads that picture once and resamples it to the size asked for.
#ifdef PLANKFALL_BAKED_ART

#include <SDL.h>

#include <unordered_map>

#include "engine/backend/sdl/art_rasteriser.hpp"
#include "engine/backend/sdl/png_file.hpp"

namespace engine {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// Swaps everything from the last dot on for ".png", so "art/tree.svg" gives "art/tree.png"; a path
// without a dot just gains the ending.
std::string BakedPath(const std::string& svgPath) {
    const std::size_t dot = svgPath.rfind('.');
    return (dot == std::string::npos ? svgPath : svgPath.substr(0, dot)) + ".png";
}

// Copies the decoded surface into a vector with no gaps between rows, which is the layout
// SampleArgb indexes. On failure the picture is left as it came in.
bool ReadPicture(const std::string& svgPath, Picture& picture, std::string& error) {
    const std::string path = BakedPath(svgPath);
    SDL_Surface* surface = PngFile::Read(path, error);
    if (!surface) {
        // The caller asked for an SVG, so its path is added to a message that speaks of the PNG at
        // most.
        error += " (the picture baked from '" + svgPath + "')";
        return false;
    }
    picture.width = surface->w;
    picture.height = surface->h;
    picture.argb.resize(static_cast<std::size_t>(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y) {
        // The pitch counts bytes and may be more than width x 4, so rows are stepped on a byte
        // pointer before the cast to words.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // A see-through pixel is 0 whatever colour it held, as the SVG form gives it.
            const std::uint32_t p = row[x];
            picture.argb[static_cast<std::size_t>(y) * surface->w + x] = (p >> 24) ? p : 0;
        }
    }
    SDL_FreeSurface(surface);
    return true;
}

// Maps the centre of each target pixel back into the picture. Shrinking 100 columns to 50 gives sx
// = 2, so column 0 samples at 1.0, halfway between source pixels 0 and 1.
void Resample(const Picture& picture, int w, int h, std::vector<std::uint32_t>& argb) {
    // At the picture's own size the words are copied exactly, with no float rounding.
    if (w == picture.width && h == picture.height) {
        argb = picture.argb;
        return;
    }
    argb.resize(static_cast<std::size_t>(w) * h);
    const float sx = static_cast<float>(picture.width) / static_cast<float>(w);
    const float sy = static_cast<float>(picture.height) / static_cast<float>(h);
    for (int y = 0; y < h; ++y) {
        const float py = (static_cast<float>(y) + 0.5f) * sy;
        for (int x = 0; x < w; ++x) {
            argb[static_cast<std::size_t>(y) * w + x] =
                SampleArgb(picture.argb, picture.width, picture.height,
                           (static_cast<float>(x) + 0.5f) * sx, py);
        }
    }
}

}  // namespace

// Both maps are keyed by the SVG path. A path ends up in one of them at its first Draw and stays
// there as long as the object lives.
struct ArtRasteriser::Files {
    std::unordered_map<std::string, Picture> pictures;
    std::unordered_map<std::string, std::string> errors;
};

ArtRasteriser::ArtRasteriser() : m_files(std::make_unique<Files>()) {}

ArtRasteriser::~ArtRasteriser() = default;

// Only the first call for a path reads the file; later calls at any size resample the kept
// picture. A failure is kept too, so a file that appears afterwards is not noticed by this object.
// The art's size is not needed, since the picture brings its own.
bool ArtRasteriser::Draw(const std::string& path, Vec2 /*artSize*/, int w, int h,
                         std::vector<std::uint32_t>& argb, std::string& error) {
    auto it = m_files->pictures.find(path);
    if (it == m_files->pictures.end()) {
        if (auto failed = m_files->errors.find(path); failed != m_files->errors.end()) {
            error = failed->second;
            return false;
        }
        Picture picture;
        if (!ReadPicture(path, picture, error)) {
            m_files->errors.emplace(path, error);
            return false;
        }
        // Moved in, so the pixels are not copied; the iterator then serves the shared Resample
        // below.
        it = m_files->pictures.emplace(path, std::move(picture)).first;
    }
    Resample(it->second, w, h, argb);
    return true;
}

// Reads the file again on each call and touches no member, so calls on different threads share no
// picture or map.
bool ArtRasteriser::DrawOnce(const std::string& path, Vec2 /*artSize*/, int w, int h,
                             std::vector<std::uint32_t>& argb, std::string& error) {
    Picture picture;
    if (!ReadPicture(path, picture, error)) return false;
    Resample(picture, w, h, argb);
    return true;
}

}  // namespace engine

#endif  // PLANKFALL_BAKED_ART
