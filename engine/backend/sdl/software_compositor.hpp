#pragma once
/// Draws pictures straight into a memory surface, for the software frame (screenshots and
/// headless drawing). SDL's software renderer blends a tinted, scaled or turned texture several
/// times slower than a plain copy, so here each picture is first baked at its final size, angle
/// and tint (premultiplied, with the span of visible pixels of each row) and cached; drawing a
/// frame is then copying opaque pixels and blending only the antialiased rims.
///
/// A baked picture is keyed by its source, its shape in pixels (to an eighth of a pixel), its
/// angle, tint and visible polygon; moving it does not bake it again, it is placed at whole
/// pixels. A falling, turning plank makes a new bake every frame that nothing will use again,
/// so a bake not drawn for kIdleFrames frames is dropped, whatever room is left under the cap.
///
/// A frame's drawing is deferred: Begin() to End() only lists what goes where, and End() compares
/// the list with the previous frame's. A frame like the last one is not drawn at all (the target
/// still holds it); otherwise only the area the two lists differ in is drawn again, and
/// ChangedRects() tells the window which part of the target to present.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/pixel_buffer.hpp"
#include "engine/core/math.hpp"

struct SDL_Surface;

namespace engine {

class SoftwareCompositor {
  public:
    /// Frames a bake may go undrawn before it is dropped.
    static constexpr std::uint64_t kIdleFrames = 60;

    explicit SoftwareCompositor(std::size_t byteCap = 128u << 20);

    /// A rectangle of target pixels: [x0, x1) x [y0, y1).
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
        bool operator==(const PixelRect&) const = default;
    };
    /// Most rectangles one frame redraws separately; more are drawn as their bounding box.
    static constexpr std::size_t kMaxChangedRects = 8;

    /// Starts listing a frame for `target` (ARGB8888) inside `viewport` (whole pixels).
    void Begin(SDL_Surface* target, Rect viewport);
    /// Draws what changed since the last frame into the target (see ChangedRects()).
    void End();
    /// The parts of the target the last End() drew: empty when the frame equals the one before.
    const std::vector<PixelRect>& ChangedRects() const { return m_changed; }
    /// The target's pixels can no longer be trusted (a window shown again): the next frame is
    /// drawn whole.
    void Invalidate() { m_last.valid = false; }
    /// Fills the target outside the viewport (the bars), or the viewport, with an opaque colour
    /// (0xRRGGBB).
    void FillBars(std::uint32_t rgb);
    void FillViewport(std::uint32_t rgb);
    /// Fills the bars with the frame drawn in the viewport carried outwards: each bar takes the
    /// colours along the viewport's edge beside it, blurred along the edge and more so, and
    /// darker, the farther it reaches from the picture; what the edges cannot reach (corners)
    /// gets `rgb` (0xRRGGBB). Call after the viewport is drawn. Bars left as they were last frame
    /// (same surface and viewport, same edge colours) are not written again.
    void ExtendIntoBars(std::uint32_t rgb);
    /// Limits drawing to a rectangle in viewport pixels (none: the viewport).
    void SetClip(const std::optional<Rect>& clip);

    /// Draws the `src` part of `source` (source pixels; none: all of it) over the quad `q`
    /// (viewport pixels: the picture's bottom-left, bottom-right, top-right, top-left corners),
    /// tinted. When `polygon` is given (viewport pixels), only its inside is drawn.
    void DrawQuad(const PixelBuffer& source, const std::array<Vec2, 4>& q, Color tint,
                  const std::optional<Rect>& src = std::nullopt,
                  const std::vector<Vec2>* polygon = nullptr);

    /// Marks the start of a frame and drops the bakes idle for kIdleFrames.
    void BeginFrame();
    std::size_t Bytes() const { return m_bytes; }
    std::size_t BakeCount() const { return m_bakes; }

  private:
    struct Baked {
        int width = 0, height = 0;
        /// Offset of the baked picture's top-left from the quad's rounded top-left corner.
        int offsetX = 0, offsetY = 0;
        std::vector<std::uint32_t> pixels;  // premultiplied
        /// Runs of a row: [x0, x1) either all opaque (copied) or to be blended.
        struct Run {
            std::uint16_t x0, x1;
            bool opaque;
        };
        std::vector<Run> runs;
        std::vector<std::uint32_t> rowRuns;  // row r: runs [rowRuns[r], rowRuns[r + 1])
        /// Tells bakes apart across frames (a dropped bake's key may be baked again).
        std::uint64_t id = 0;
    };
    struct Node {
        std::string key;
        Baked baked;
        std::size_t bytes = 0;
        std::uint64_t lastFrame = 0;
    };
    const Baked& Bake(const std::string& key, const PixelBuffer& source, Vec2 e1, Vec2 e2, Rect src,
                      Color tint, const std::vector<Vec2>* polygon, Vec2 origin);
    /// One sampling column or row of an upright bake: the source index pair, the weight of the
    /// second (of 128), and how much of the pixel the picture's edge covers.
    struct Tap {
        int i0 = 0, i1 = 0, w1 = 0;
        float cover = 0;
    };
    /// What the rows of one bake are worked out from.
    struct BakeSetup {
        const PixelBuffer& source;
        Vec2 e1, e2;
        Rect s;
        const std::vector<Vec2>* polygon;
        int minX = 0, minY = 0;
        float det = 0, du = 0, dv = 0, across1 = 0, across2 = 0;
        float tr = 0, tg = 0, tb = 0, ta = 0;
        /// Neither turned nor sheared nor cut by a polygon: sampled through cols and rows.
        bool upright = false;
        /// Has an area and fits: otherwise the bake stays empty.
        bool drawable = false;
        std::vector<Tap> cols{}, rows{};
    };
    static BakeSetup SetUpBake(const PixelBuffer& source, Vec2 e1, Vec2 e2, Rect s, Color tint,
                               const std::vector<Vec2>* polygon, Baked& b);
    static std::vector<Tap> Taps(int n, int first, float c0, float d, float across, float from,
                                 float size, int limit);
    static void BakeUprightRows(const BakeSetup& k, Baked& b, std::vector<int>& firstOf,
                                std::vector<int>& lastOf, int yBegin, int yEnd);
    static void BakeTurnedRows(const BakeSetup& k, Baked& b, std::vector<int>& firstOf,
                               std::vector<int>& lastOf, int yBegin, int yEnd);
    static void CutIntoRuns(Baked& b, const std::vector<int>& firstOf, const std::vector<int>& lastOf);
    /// One picture placed in the frame: which bake, where, and the clip it is drawn under.
    struct Placed {
        const Baked* baked = nullptr;
        std::uint64_t bakeId = 0;
        int x = 0, y = 0;
        PixelRect clip;
        /// The pixels it can touch: its box inside the clip.
        PixelRect bounds;
        bool SameAs(const Placed& o) const {
            return bakeId == o.bakeId && x == o.x && y == o.y && clip == o.clip;
        }
    };
    /// What a frame was, to be compared with the next one.
    struct FrameRecord {
        bool valid = false;
        SDL_Surface* target = nullptr;
        int width = 0, height = 0;
        PixelRect viewport;
        std::uint32_t bars = 0, background = 0;
        std::vector<Placed> placed;
    };
    void Composite(const Baked& b, int x, int y, const PixelRect& clip);
    void Fill(const PixelRect& r, std::uint32_t argb);
    /// The areas `now` differs from the last frame in (merged, at most kMaxChangedRects).
    std::vector<PixelRect> Differences() const;
    void Evict();

    /// The edge colours each bar was last filled from, to skip filling it again unchanged.
    struct BarCache {
        const void* pixels = nullptr;
        int w = 0, h = 0;
        Rect viewport{};
        std::vector<std::uint32_t> edges;
    };
    BarCache m_bars;

    SDL_Surface* m_target = nullptr;
    Rect m_viewport{};
    int m_clip[4] = {0, 0, 0, 0};  // x0, y0, x1, y1 in target pixels
    std::size_t m_byteCap;
    std::size_t m_bytes = 0;
    std::size_t m_bakes = 0;
    std::uint64_t m_frame = 0;
    std::uint64_t m_nextBakeId = 1;
    std::uint32_t m_barsColour = 0, m_backgroundColour = 0;
    FrameRecord m_last;
    std::vector<Placed> m_placed;
    std::vector<PixelRect> m_changed;
    std::list<Node> m_lru;
    std::unordered_map<std::string, std::list<Node>::iterator> m_index;
};

}  // namespace engine
