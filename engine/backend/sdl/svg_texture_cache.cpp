/*
 * Turns SVG requests into pictures of a bucketed size and keeps them in an LRU cache, as SDL
 * textures when there is a renderer and as pixel buffers when there is none. Get and Prefetch take
 * the same path: KeyOf picks the size and key, RenderWith draws the art and lays out nine slices,
 * Finish applies the dissolve and reports opacity, and Insert stores the result. RenderWith and
 * Finish are static and work on their arguments alone, so Prefetch can run them on worker threads.
 * The cache, the render counter and the renderer are touched on the calling thread only. Prefetch
 * just warms the cache: what it skips or fails on is left to a later Get.
 */
#include "engine/backend/sdl/svg_texture_cache.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/backend/sdl/parallel_rows.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// Mixes a lattice point into 32 bits. Unsigned arithmetic wraps by definition, so the overflow is
// harmless and the same point gives the same value in every run, which keeps a dissolve's pattern
// fixed.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Keeps the low 16 bits of the hash and divides by their maximum, so the result covers 0..1 with
// both ends included. Negative coordinates wrap to large unsigned values and hash like others.
float Lattice(int x, int y) {
    return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) &
                              0xFFFF) /
           65535.0f;
}

/// Smooth value noise in 0..1 at a point in art units: two octaves of a lattice hash.
float DissolveNoise(float x, float y) {
    // Blends the four lattice values around the point. floor, unlike a plain cast, keeps the
    // fraction in 0..1 for negative coordinates too, and the smoothstep weights flatten the slope
    // at cell borders so the grid does not show.
    auto octave = [](float px, float py) {
        const int ix = static_cast<int>(std::floor(px));
        const int iy = static_cast<int>(std::floor(py));
        const float fx = px - static_cast<float>(ix);
        const float fy = py - static_cast<float>(iy);
        const float sx = fx * fx * (3 - 2 * fx);
        const float sy = fy * fy * (3 - 2 * fy);
        const float a = Lattice(ix, iy), b = Lattice(ix + 1, iy);
        const float c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
        return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
    };
    // Blobs about 22 art units wide carry 65% of the value and detail about 7 units wide the other
    // 35%. The weights add up to 1, so the sum stays in 0..1; the stretch below then maps 0.22 to
    // 0 and 0.78 to 1.
    const float n = octave(x / 22.0f, y / 22.0f) * 0.65f + octave(x / 7.0f, y / 7.0f) * 0.35f;
    // Two octaves bunch around the middle; stretch so every dissolve step removes some area.
    return std::clamp((n - 0.22f) / 0.56f, 0.0f, 1.0f);
}

}  // namespace

SvgTextureCache::SvgTextureCache(SDL_Renderer* renderer, std::size_t byteCap,
                                 std::uint64_t idleFrames)
    : m_renderer(renderer), m_pictures(byteCap, idleFrames) {}

SvgTextureCache::~SvgTextureCache() {
    Clear();
}

void SvgTextureCache::Clear() {
    m_pictures.Clear();
}

// Sizes up to 16 stay exact; above that the step is 1/32 of the next power of two, but at least 2.
// For 101 the power is 128 and the step 4, giving 104; for 300 they are 512 and 16, giving 304.
// Zero or negative sizes become 1.
int SvgTextureCache::BucketSize(float px) {
    // The small subtraction keeps float noise from adding a pixel: 100.0005 stays 100 instead of
    // becoming 101.
    const int n = std::max(1, static_cast<int>(std::ceil(px - 1e-3f)));
    if (n <= 16) return n;
    int pow2 = 1;
    while (pow2 < n) pow2 <<= 1;
    const int step = std::max(2, pow2 / 32);
    return (n + step - 1) / step * step;
}

int SvgTextureCache::DissolveStepFor(float power) {
    if (power >= 1) return 0;
    if (power <= 0) return kDissolveSteps;
    // Step k shows the art at power k / kDissolveSteps; round so that 0.99 still dissolves.
    const int k = static_cast<int>(std::floor(power * kDissolveSteps));
    // Any amount strictly between 0 and 1 lands on a real dissolve step. 0.99 floors to 31 and
    // gives step 1; 0.01 floors to 0, is raised to 1 and gives step 31, so a nearly gone picture
    // still shows a trace.
    return std::clamp(kDissolveSteps - std::max(k, 1), 1, kDissolveSteps - 1);
}

// Draws with the cache's own rasteriser, so it belongs to the calling thread, and logs a failure.
// Prefetch goes to RenderWith directly and avoids both.
bool SvgTextureCache::Render(const Request& r, int w, int h, std::vector<std::uint32_t>& argb) {
    std::string error;
    const bool ok = RenderWith(
        [&](int rw, int rh, std::vector<std::uint32_t>& whole, std::string& err) {
            return m_rasteriser.Draw(r.path, r.artSize, rw, rh, whole, err);
        },
        r, w, h, argb, error);
    if (!ok) LogError("art: " + error);
    return ok;
}

bool SvgTextureCache::RenderWith(const DrawWhole& drawWhole, const Request& r, int w, int h,
                                 std::vector<std::uint32_t>& argb, std::string& error) {
    const bool sliced =
        r.artBorder[0] > 0 || r.artBorder[1] > 0 || r.artBorder[2] > 0 || r.artBorder[3] > 0;
    // A sliced picture is first rendered whole at the scale its borders are drawn at.
    int rw = w, rh = h;
    float borderScale = 1;
    if (sliced) {
        // One scale serves the whole picture, so the border that is enlarged most decides it. Art
        // borders of 10 drawn at 20 and 30 pixels give scales 2 and 3; at 3, art of 100 x 50 is
        // rendered at 300 x 150 and the smaller border is sampled down, not blown up.
        float scales[4];
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            if (r.artBorder[i] > 0) scales[count++] = r.border[i] / r.artBorder[i];
        }
        borderScale = count ? *std::max_element(scales, scales + count) : 1.0f;
        // Borders wanted at 0 pixels would give scale 0 and empty the source layout; the floor,
        // with the minimum of 1 pixel below, keeps it usable.
        borderScale = std::max(borderScale, 1e-3f);
        rw = std::max(1, static_cast<int>(std::ceil(r.artSize.x * borderScale)));
        rh = std::max(1, static_cast<int>(std::ceil(r.artSize.y * borderScale)));
    }
    std::vector<std::uint32_t> whole;
    if (!drawWhole(rw, rh, whole, error)) return false;
    if (!sliced) {
        argb = std::move(whole);
        return true;
    }
    // Lay out the nine parts: source edges in the whole picture, target edges in the final one.
    const float sx[4] = {0, r.artBorder[0] * borderScale, rw - r.artBorder[2] * borderScale,
                         static_cast<float>(rw)};
    const float sy[4] = {0, r.artBorder[1] * borderScale, rh - r.artBorder[3] * borderScale,
                         static_cast<float>(rh)};
    // The bucket may be larger than the requested size, so the borders grow with it and keep their
    // share of the picture. A width of 101 makes a texture of 104, and a 10 pixel border takes
    // about 10.3 of them.
    const float fx = static_cast<float>(w) / std::max(r.width, 1.0f);
    const float fy = static_cast<float>(h) / std::max(r.height, 1.0f);
    const float tx[4] = {0, r.border[0] * fx, w - r.border[2] * fx, static_cast<float>(w)};
    const float ty[4] = {0, r.border[1] * fy, h - r.border[3] * fy, static_cast<float>(h)};
    argb.assign(static_cast<std::size_t>(w) * h, 0);
    // Where each column samples the whole picture: the same for every row.
    std::vector<float> srcXs(static_cast<std::size_t>(w));
    // Each pixel centre is placed in the left, middle or right part and mapped linearly to the
    // same part of the source. The minimum span avoids a division by zero when a part has no
    // width.
    for (int x = 0; x < w; ++x) {
        const float cx = static_cast<float>(x) + 0.5f;
        const int i = cx < tx[1] ? 0 : (cx < tx[2] ? 1 : 2);
        const float spanX = std::max(tx[i + 1] - tx[i], 1e-3f);
        srcXs[x] = sx[i] + (cx - tx[i]) / spanX * (sx[i + 1] - sx[i]);
    }
    // Each call writes its own rows of argb and otherwise only reads, so bands of rows can be
    // filled side by side without a lock.
    ParallelRows(h, argb.size(), [&](int yBegin, int yEnd) {
        for (int y = yBegin; y < yEnd; ++y) {
            const float cy = static_cast<float>(y) + 0.5f;
            const int j = cy < ty[1] ? 0 : (cy < ty[2] ? 1 : 2);
            const float span = std::max(ty[j + 1] - ty[j], 1e-3f);
            const float srcY = sy[j] + (cy - ty[j]) / span * (sy[j + 1] - sy[j]);
            for (int x = 0; x < w; ++x) argb[y * w + x] = SampleArgb(whole, rw, rh, srcXs[x], srcY);
        }
    });
    return true;
}

// Two requests share a picture exactly when their keys match. Art size and art borders are not
// part of the key, so requests for the same path have to agree on them.
std::string SvgTextureCache::KeyOf(const Request& r, int& w, int& h) {
    w = BucketSize(r.width);
    h = BucketSize(r.height);
    std::string key = r.path;
    key += '|';
    key += std::to_string(w) + 'x' + std::to_string(h);
    const bool sliced =
        r.artBorder[0] > 0 || r.artBorder[1] > 0 || r.artBorder[2] > 0 || r.artBorder[3] > 0;
    if (sliced) {
        // Borders count in quarter pixels, so tiny layout differences reuse one picture: 10.05 and
        // 10.1 both become 40, while 10.2 becomes 41.
        for (float b : r.border) key += '|' + std::to_string(static_cast<int>(std::lround(b * 4)));
    }
    if (r.dissolveStep > 0) key += "|d" + std::to_string(r.dissolveStep);
    return key;
}

bool SvgTextureCache::Finish(const Request& r, int w, int h, std::vector<std::uint32_t>& argb) {
    if (r.dissolveStep > 0) {
        // Noise at or above this amount is burnt away. Step 16 gives 0.5: a pixel with noise 0.6
        // is cleared, one at 0.465 lies in the middle of the glowing edge (t is 0.5), and one at
        // 0.4 stays as it was.
        const float power = 1.0f - static_cast<float>(r.dissolveStep) / kDissolveSteps;
        constexpr float kEdge = 0.07f;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t& p = argb[y * w + x];
                // Pixels already see-through are left alone, so the glow never appears outside the
                // art.
                if (!(p >> 24)) continue;
                // The noise is laid in art units, so a dissolve looks the same at any size.
                const float n =
                    DissolveNoise((x + 0.5f) * r.artSize.x / w, (y + 0.5f) * r.artSize.y / h);
                if (n >= power) {
                    p = 0;
                } else if (power - n < kEdge) {
                    // Glowing rim next to the burnt-away part.
                    const float t = 1 - (power - n) / kEdge;
                    // Moves a channel towards the glow colour by t. Since t stays within 0..1 the
                    // result stays within 0..255 and cannot spill into the next channel; alpha is
                    // kept, so soft edges of the art remain soft.
                    auto mix = [t](std::uint32_t c, float glow) {
                        return static_cast<std::uint32_t>(static_cast<float>(c) +
                                                          (glow - static_cast<float>(c)) * t);
                    };
                    p = (p & 0xFF000000u) | (mix((p >> 16) & 255, 255) << 16) |
                        (mix((p >> 8) & 255, 196) << 8) | mix(p & 255, 92);
                }
            }
        }
    }
    return std::all_of(argb.begin(), argb.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
}

// Without argb, or when SDL makes no texture, an entry with neither texture nor pixels is stored
// at a cost of 0 bytes. Keeping the failure stops the same request from being rendered and logged
// again on every draw. The pixels are moved out only for a cache without a renderer.
const SvgTextureCache::Entry* SvgTextureCache::Insert(std::string key, const std::string& path,
                                                      int w, int h,
                                                      std::vector<std::uint32_t>* argb,
                                                      bool opaque) {
    Entry entry;
    std::size_t bytes = 0;
    if (argb) {
        // Counts rendered pictures, whether Get or Prefetch made them; failed renders do not
        // count.
        ++m_renders;
        if (!m_renderer) {
            auto buffer = std::make_shared<PixelBuffer>();
            buffer->width = w;
            buffer->height = h;
            buffer->pixels = std::move(*argb);
            entry = {nullptr, w, h, opaque, std::move(buffer)};
            bytes = static_cast<std::size_t>(w) * h * 4;
        } else if (SDL_Texture* tex = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STATIC, w, h)) {
            SDL_UpdateTexture(tex, nullptr, argb->data(), w * 4);
            // An opaque picture (a full-screen background) is copied without blending.
            SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            entry = {tex, w, h, opaque, nullptr};
            bytes = static_cast<std::size_t>(w) * h * 4;
        } else {
            LogError(std::string("art: cannot make a texture for '") + path +
                     "': " + SDL_GetError());
        }
    }
    return TextureLru<Entry>::Drawable(&m_pictures.Insert(std::move(key), std::move(entry), bytes));
}

const SvgTextureCache::Entry* SvgTextureCache::Get(const Request& r) {
    int w = 0, h = 0;
    std::string key = KeyOf(r, w, h);
    // A remembered failure is found here as well and ends the request without another render.
    if (const Entry* cached = m_pictures.Use(key)) return TextureLru<Entry>::Drawable(cached);
    std::vector<std::uint32_t> argb;
    if (!Render(r, w, h, argb)) return Insert(std::move(key), r.path, w, h, nullptr, false);
    const bool opaque = Finish(r, w, h, argb);
    return Insert(std::move(key), r.path, w, h, &argb, opaque);
}

void SvgTextureCache::Prefetch(const std::vector<Request>& requests) {
    // Holds everything one render needs and produces, so workers share no output. It points into
    // the caller's requests, which must stay unchanged until Prefetch returns.
    struct Job {
        const Request* request;
        std::string key;
        int w = 0, h = 0;
        std::vector<std::uint32_t> argb;
        bool ok = false, opaque = false;
    };
    std::vector<Job> jobs;
    for (const Request& r : requests) {
        Job job{&r, {}, 0, 0, {}, false, false};
        job.key = KeyOf(r, job.w, job.h);
        // Already kept: now this frame's, so the pictures inserted below cannot push it out.
        if (m_pictures.Keep(job.key)) continue;
        // Requests that differ only within a size bucket have the same key; the first one renders
        // for all of them.
        if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == job.key; })) {
            continue;
        }
        jobs.push_back(std::move(job));
    }
    // One picture, or one core, gains nothing from a worker; Get() renders them as they come.
    const unsigned cores = UsableCores();
    if (jobs.size() < 2 || cores < 2) return;
    // Each job reads its own file; librsvg itself runs one job at a time, so what overlaps is
    // one picture's rasterising with the others' conversion and dissolve.
    // Failures are left for Get(), which renders again on this thread and logs them.
    auto work = [](Job& job) {
        std::string error;
        // Uses the static DrawOnce instead of the cache's m_rasteriser, so jobs on different
        // threads do not share that member.
        job.ok = RenderWith(
            [&](int rw, int rh, std::vector<std::uint32_t>& whole, std::string& err) {
                return ArtRasteriser::DrawOnce(job.request->path, job.request->artSize, rw, rh,
                                               whole, err);
            },
            *job.request, job.w, job.h, job.argb, error);
        if (job.ok) job.opaque = Finish(*job.request, job.w, job.h, job.argb);
    };
    // Each fetch-and-increment hands out an index once, so no two threads take the same job, and a
    // thread that finishes early simply takes the next one.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) work(jobs[i]);
    };
    // The calling thread works too, hence one helper less. Twenty jobs on 6 cores start 5 helpers;
    // three jobs on 8 cores start 2. At most 8 threads run in total.
    const std::size_t helpers = std::min<std::size_t>(jobs.size(), std::min(cores, 8u)) - 1;
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
    // Runs after every worker has been joined, so the results are complete and the cache and
    // renderer, which have no lock here, are used by this thread alone.
    for (Job& job : jobs) {
        if (job.ok)
            Insert(std::move(job.key), job.request->path, job.w, job.h, &job.argb, job.opaque);
    }
}

}  // namespace engine
