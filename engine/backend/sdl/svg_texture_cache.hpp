#pragma once
/// SVG art as textures of one renderer. Each picture is rendered (ArtRasteriser) at the size it is
/// drawn in output pixels, rounded up to a size bucket (so a sprite that grows by a pixel does
/// not render again), and kept in a least-recently-used cache with a cap on its memory.
///
/// A nine-sliced picture is laid out at its final size once (corners kept, edges and middle
/// stretched) and cached as one texture, so drawing it is one copy. A dissolving picture is
/// cached per step of its dissolve amount: the art is masked by a fixed noise field whose edge
/// glows, the way a burning sheet of paper goes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/art_rasteriser.hpp"
#include "engine/backend/sdl/pixel_buffer.hpp"
#include "engine/backend/sdl/texture_lru.hpp"
#include "engine/core/math.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SvgTextureCache {
  public:
    /// Steps of the dissolve amount a texture is made for (0 and kDissolveSteps are not made:
    /// nothing and the plain picture).
    static constexpr int kDissolveSteps = 32;

    struct Request {
        /// The SVG file's full path.
        std::string path;
        /// The art's own size in SVG user units (the manifest size).
        Vec2 artSize{1, 1};
        /// Wanted texture size in output pixels (rounded up to a bucket here).
        float width = 1;
        float height = 1;
        /// Nine-slice borders (left, top, right, bottom) in output pixels of the final texture;
        /// all 0: the art is stretched as a whole.
        float border[4] = {0, 0, 0, 0};
        /// Nine-slice borders in art units (the manifest's slice).
        float artBorder[4] = {0, 0, 0, 0};
        /// 1..kDissolveSteps-1 dissolves; 0 is the plain picture.
        int dissolveStep = 0;
    };

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        /// No pixel is see-through: it may be copied without blending when drawn at full alpha.
        bool opaque = false;
        /// The pixels in memory, for a cache without a renderer (the software compositor).
        std::shared_ptr<const PixelBuffer> pixels;
    };

    /// Without a renderer the cache keeps pictures in memory only (Entry::pixels).
    /// With `idleFrames`, a picture not drawn for that many frames is dropped.
    SvgTextureCache(SDL_Renderer* renderer, std::size_t byteCap, std::uint64_t idleFrames = 0);
    ~SvgTextureCache();
    SvgTextureCache(const SvgTextureCache&) = delete;
    SvgTextureCache& operator=(const SvgTextureCache&) = delete;

    /// The texture for the request, rendered now if it is not cached; null when the file cannot
    /// be read or rendered (logged once per file).
    const Entry* Get(const Request& request);
    /// Renders the pictures of `requests` that are not cached yet on worker threads and caches
    /// them (as Get() would, one after another). librsvg runs one picture at a time; the pixel
    /// conversion of the others runs beside it. For a frame that needs many new pictures at
    /// once: a scene's first frame.
    void Prefetch(const std::vector<Request>& requests);
    /// Marks the start of a frame: textures used in the current frame are never evicted.
    void BeginFrame() { m_pictures.BeginFrame(); }

    std::size_t Bytes() const { return m_pictures.Bytes(); }
    std::size_t Count() const { return m_pictures.Count(); }
    std::size_t RenderCount() const { return m_renders; }
    void Clear();

    /// The size a texture of `px` output pixels is made at: at most 1/16 larger.
    static int BucketSize(float px);
    /// The dissolve step for an amount (1 whole .. 0 gone): 0 for whole, kDissolveSteps for gone.
    static int DissolveStepFor(float power);

  private:
    /// The cache key of a request, and the texture size it is made at.
    static std::string KeyOf(const Request& r, int& w, int& h);
    bool Render(const Request& r, int w, int h, std::vector<std::uint32_t>& argb);
    /// Draws the whole art at (w, h) into the vector; false with the error set.
    using DrawWhole = std::function<bool(int, int, std::vector<std::uint32_t>&, std::string&)>;
    /// Renders the request into `argb` (straight alpha) from what `drawWhole` draws; touches
    /// nothing else, so it may run on any thread when `drawWhole` may. False with `error` set on
    /// failure.
    static bool RenderWith(const DrawWhole& drawWhole, const Request& r, int w, int h,
                           std::vector<std::uint32_t>& argb, std::string& error);
    /// Applies the dissolve step; true when no pixel is see-through. Any thread.
    static bool Finish(const Request& r, int w, int h, std::vector<std::uint32_t>& argb);
    /// Caches a rendered picture (or, without `argb`, a failed one) under `key`.
    const Entry* Insert(std::string key, const std::string& path, int w, int h,
                        std::vector<std::uint32_t>* argb, bool opaque);

    SDL_Renderer* m_renderer;
    std::size_t m_renders = 0;
    TextureLru<Entry> m_pictures;
    ArtRasteriser m_rasteriser;
};

}  // namespace engine
