/*
 * Turns the scene's renderers and widgets into textured quads and sends them either to SDL or to
 * the software compositor, depending on which constructor ran. Draw sets the scale and viewport
 * that the coordinate helpers read, then runs DrawWorld twice: once with m_collect set, to gather
 * art requests, and once to paint. The per-kind draw methods compute four viewport corners, fetch
 * a picture through ArtFor or the text cache, and end in DrawQuad or DrawPolygon. Those two, with
 * SetClip, are where the two backends part. Corner order is shared by all of it: bottom-left,
 * bottom-right, top-right, top-left.
 */
#include "engine/backend/sdl/scene_painter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/backend/sdl/font_chain.hpp"
#include "engine/content/content_folder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_list.hpp"
#include "engine/render/sorting_group.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_measurer.hpp"
#include "engine/ui/ui_raycaster.hpp"

namespace engine {
namespace {

constexpr const char* kDissolveProperty = "_DissolvePower";

// The clamp comes before the cast because a float outside the range of Uint8 has no defined
// conversion. Adding 0.5 rounds to nearest, so 0.5 gives 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// Where a renderer sorts among the camera's top-level entries: the outermost enabled sorting
/// group above it, else itself.
std::pair<int, int> TopLevelKey(const Renderer& r) {
    std::pair<int, int> key{SortingLayers::ValueOf(r.sortingLayerID), r.sortingOrder};
    // The walk goes on to the root and each enabled group overwrites the key, so the last one
    // written is the outermost. A disabled group leaves the key as it was.
    for (const SceneObject* o = r.Owner(); o; o = o->Parent()) {
        for (SortingGroup* g : o->GetComponents<SortingGroup>()) {
            if (g->Enabled()) {
                key = {SortingLayers::ValueOf(g->sortingLayerID), g->sortingOrder};
                break;
            }
        }
    }
    return key;
}

std::string ArtFolder() {
    if (SpriteLibrary* lib = SpriteLibrary::Current(); lib && !lib->Folder().empty()) {
        return lib->Folder();
    }
    // Used when there is no current library or when it names no folder.
    return (ContentFolder() / "art").string();
}

/// Nine-slice borders in output pixels for a picture drawn `wPx` x `hPx` pixels whose art is
/// drawn `artToPxX` / `artToPxY` output pixels per art unit.
void SliceBorders(const Sprite& sp, float wPx, float hPx, float artToPxX, float artToPxY,
                  float out[4]) {
    float l = sp.sliceLeft * artToPxX, r = sp.sliceRight * artToPxX;
    float t = sp.sliceTop * artToPxY, b = sp.sliceBottom * artToPxY;
    // A strip sliced only along its length (a plank, a ribbon) keeps its rounded ends round
    // when drawn thicker or thinner: the end caps follow the drawn thickness.
    if (sp.sliceTop <= 0 && sp.sliceBottom <= 0 && sp.artSize.y > 0) {
        // With art 20 units high drawn 40 pixels high, k is 2 and a left slice of 10 becomes 20
        // pixels, whatever the horizontal stretch is.
        const float k = hPx / sp.artSize.y;
        l = sp.sliceLeft * k;
        r = sp.sliceRight * k;
    } else if (sp.sliceLeft <= 0 && sp.sliceRight <= 0 && sp.artSize.x > 0) {
        const float k = wPx / sp.artSize.x;
        t = sp.sliceTop * k;
        b = sp.sliceBottom * k;
    }
    // Borders wider than the picture shrink together, as a small button does.
    if (l + r > wPx && l + r > 0) {
        // One factor for both sides keeps their proportion: borders of 30 and 10 in a width of 20
        // give k = 0.5, so 15 and 5, leaving no middle part.
        const float k = wPx / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > hPx && t + b > 0) {
        const float k = hPx / (t + b);
        t *= k;
        b *= k;
    }
    // The order left, top, right, bottom must match the one ArtFor uses for the art's own borders,
    // since the two arrays are paired by index.
    out[0] = l;
    out[1] = t;
    out[2] = r;
    out[3] = b;
}

float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

// Packs to 0xRRGGBB and drops alpha: (1, 0.5, 0) becomes 0xFF8000.
std::uint32_t Rgb(Color c) {
    return (static_cast<std::uint32_t>(Channel(c.r)) << 16) |
           (static_cast<std::uint32_t>(Channel(c.g)) << 8) | Channel(c.b);
}

}  // namespace

ScenePainter::ScenePainter(SDL_Renderer* renderer, std::size_t artBytes)
    : m_renderer(renderer), m_art(renderer, artBytes), m_texts(renderer, artBytes / 4) {}

// m_renderer stays null here, and that is what marks a painter for a memory surface: the caches
// get no renderer, and White and Dot hand out pixels instead of textures.
ScenePainter::ScenePainter(SDL_Surface* target, std::size_t artBytes)
    : m_target(target),
      m_art(nullptr, artBytes),
      m_texts(nullptr, artBytes / 4),
      m_compositor(artBytes * 2) {}

// The result only borrows the entry's texture and pixels, so it is meant for immediate drawing. A
// null entry gives an empty Pic, which tests false and is skipped by the callers.
ScenePainter::Pic ScenePainter::PicOf(const SvgTextureCache::Entry* e) {
    if (!e) return {};
    return {e->texture, e->pixels.get(), e->width, e->height, e->opaque};
}

// Destroying an SDL renderer also frees its textures, so the painter has to be destroyed before
// the renderer it was given.
ScenePainter::~ScenePainter() {
    if (m_white) SDL_DestroyTexture(m_white);
    if (m_dot) SDL_DestroyTexture(m_dot);
}

// A plain picture for images without a sprite; the tint gives it its colour. Pixels and texture
// are built on first use and kept for later frames.
ScenePainter::Pic ScenePainter::White() {
    if (m_whitePixels.pixels.empty()) {
        m_whitePixels.width = m_whitePixels.height = 4;
        m_whitePixels.pixels.assign(16, 0xFFFFFFFFu);
    }
    if (m_renderer && !m_white) {
        m_white =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
        // The pitch is in bytes: 4 pixels of 4 bytes make 16.
        if (m_white) SDL_UpdateTexture(m_white, nullptr, m_whitePixels.pixels.data(), 16);
    }
    // With a renderer only the texture is offered, so if its creation failed the Pic is empty and
    // nothing is drawn. The pixels point into this painter and live as long as it does.
    return {m_white, m_renderer ? nullptr : &m_whitePixels, 4, 4, true};
}

ScenePainter::Pic ScenePainter::Dot() {
    constexpr int n = 64;
    if (m_dotPixels.pixels.empty()) {
        // A round dot with a soft rim, for particles that have no picture of their own.
        m_dotPixels.width = m_dotPixels.height = n;
        m_dotPixels.pixels.resize(n * n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Samples at pixel centres and maps the 64 columns to -1..1, so column 0 is at
                // about -0.984 and column 63 at 0.984, which keeps the dot symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Fully solid up to 5/6 of the radius, then a linear fall to zero at the edge: d =
                // 0.9 gives 0.6. The corners have d above 1 and clamp to transparent.
                const float a = std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f);
                // The colour is white even where alpha is zero, so tinting and filtering do not
                // pull a dark fringe into the rim.
                m_dotPixels.pixels[y * n + x] =
                    (static_cast<std::uint32_t>(a * 255) << 24) | 0xFFFFFFu;
            }
        }
    }
    if (m_renderer && !m_dot) {
        m_dot =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
        if (m_dot) {
            SDL_UpdateTexture(m_dot, nullptr, m_dotPixels.pixels.data(), n * 4);
            SDL_SetTextureBlendMode(m_dot, SDL_BLENDMODE_BLEND);
        }
    }
    return {m_dot, m_renderer ? nullptr : &m_dotPixels, n, n, false};
}

Vec2 ScenePainter::WorldToViewport(const Camera& camera, Vec3 world) const {
    const Vec3 s = camera.WorldToScreenPoint(world, m_box.reference);
    return Vec2{s.x, s.y} * m_scale;
}

// Canvas y grows upward and viewport y downward, hence the flip. With a reference height of 1000
// and a scale of 0.5, y = 1000 lands on row 0 and y = 0 on row 500.
Vec2 ScenePainter::UiToViewport(Vec2 ui) const {
    return Vec2{ui.x, m_box.reference.y - ui.y} * m_scale;
}

// The box, scale and viewport must be set before either walk, because every size in an art request
// is in output pixels and depends on them.
void ScenePainter::Draw(const Letterbox& box) {
    m_box = box;
    m_scale = box.Scale();
    m_viewport = box.Viewport();
    m_stats = {};
    m_art.BeginFrame();
    m_texts.BeginFrame();
    m_compositor.BeginFrame();

    // Without a main camera the sprites and particles are skipped, but the canvases are still
    // drawn.
    const Camera* camera = Engine::HasCurrent() ? Camera::Main() : nullptr;
    if (Engine::HasCurrent()) {
        // A walk over the frame that only lists its art, so that the pictures not cached yet
        // (all of them on a scene's first frame) are rendered side by side, not one by one.
        std::vector<SvgTextureCache::Request> wanted;
        // Points at a local vector, so it has to be cleared before this block ends; while it is
        // set, the drawing calls return early and the second walk would paint nothing.
        m_collect = &wanted;
        DrawWorld(camera);
        m_collect = nullptr;
        // Plain images and dot particles need no art and are counted even by the listing walk, so
        // the counts start again or they would be doubled.
        m_stats = {};
        m_art.Prefetch(wanted);
    }
    const Color bg = camera ? camera->backgroundColor : Color{0.08f, 0.08f, 0.1f, 1};
    const Color bars{bg.r * 0.35f, bg.g * 0.35f, bg.b * 0.35f, 1};
    if (m_target) {
        m_compositor.Begin(m_target, m_viewport);
        m_compositor.FillBars(Rgb(bars));
        m_compositor.FillViewport(Rgb(bg));
        if (Engine::HasCurrent()) DrawWorld(camera);
        return;
    }
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Blending is off so that the bars and the background replace what the target held rather than
    // mix with it.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, Channel(bars.r), Channel(bars.g), Channel(bars.b), 255);
    SDL_RenderClear(m_renderer);
    const SDL_Rect vp{static_cast<int>(m_viewport.x), static_cast<int>(m_viewport.y),
                      static_cast<int>(m_viewport.width), static_cast<int>(m_viewport.height)};
    // From here SDL takes coordinates relative to the viewport's corner, which is why
    // WorldToViewport and UiToViewport add no letterbox offset.
    SDL_RenderSetViewport(m_renderer, &vp);
    SDL_SetRenderDrawColor(m_renderer, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderFillRect(m_renderer, nullptr);
    if (!Engine::HasCurrent()) return;
    DrawWorld(camera);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderSetViewport(m_renderer, nullptr);
}

// Takes viewport pixels, or nothing to lift the clip. The integer casts lose nothing for
// DrawGraphic, which passes whole pixels.
void ScenePainter::SetClip(const std::optional<Rect>& clip) {
    if (m_collect) return;
    if (m_target) {
        m_compositor.SetClip(clip);
        return;
    }
    if (!clip) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const SDL_Rect r{static_cast<int>(clip->x), static_cast<int>(clip->y),
                     static_cast<int>(clip->width), static_cast<int>(clip->height)};
    SDL_RenderSetClipRect(m_renderer, &r);
}

void ScenePainter::DrawWorld(const Camera* camera) {
    const std::vector<UiRaycaster::Item> ui = UiRaycaster::DrawList();
    // Camera-mode canvases come first in the widget list; cut them into one chunk per canvas and
    // sort the chunks by sorting layer and order, to be drawn among the sprites.
    struct Chunk {
        std::pair<int, int> key;
        std::size_t begin, end;
    };
    std::vector<Chunk> chunks;
    std::size_t overlayStart = 0;
    // Relies on each canvas's widgets standing next to each other. A list A A B followed by an
    // overlay widget gives the chunks [0,2) and [2,3), with overlayStart at 3.
    while (overlayStart < ui.size() &&
           ui[overlayStart].canvas->renderMode == CanvasRenderMode::ScreenSpaceCamera) {
        std::size_t end = overlayStart;
        while (end < ui.size() && ui[end].canvas == ui[overlayStart].canvas) ++end;
        const Canvas* c = ui[overlayStart].canvas;
        chunks.push_back(
            {{SortingLayers::ValueOf(SortingLayers::IdOf(c->sortingLayerName)), c->sortingOrder},
             overlayStart,
             end});
        overlayStart = end;
    }
    // The sort is stable so that canvases with equal keys keep their order from the widget list.
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const Chunk& a, const Chunk& b) { return a.key < b.key; });
    std::size_t nextChunk = 0;
    // Draws the waiting canvases whose key is strictly below the given one, or all that remain
    // when it is null. A canvas at (1,5) is therefore drawn after the sprites at (1,5) and before
    // those at (1,6). This merge needs the renderers to arrive in rising key order.
    auto drawChunksBefore = [&](const std::pair<int, int>* key) {
        while (nextChunk < chunks.size() && (!key || chunks[nextChunk].key < *key)) {
            for (std::size_t i = chunks[nextChunk].begin; i < chunks[nextChunk].end; ++i) {
                DrawGraphic(*ui[i].graphic);
            }
            // Widgets leave their own clip set, which would otherwise cut the sprites drawn next.
            SetClip(std::nullopt);
            ++nextChunk;
        }
    };
    if (camera) {
        for (Renderer* r : RenderList::Build(*camera, m_box.reference)) {
            // Finding the key climbs the whole parent chain, so it is left out when no canvas
            // waits to be merged.
            if (!chunks.empty()) {
                const auto key = TopLevelKey(*r);
                drawChunksBefore(&key);
            }
            if (const auto* sr = dynamic_cast<const SpriteRenderer*>(r)) {
                DrawSprite(*sr, *camera);
            } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(r)) {
                DrawParticles(*ps, *camera);
            }
        }
    }
    drawChunksBefore(nullptr);
    for (std::size_t i = overlayStart; i < ui.size(); ++i) DrawGraphic(*ui[i].graphic);
}

// Describes the picture needed and returns its cache entry. In the listing walk it records the
// request and returns null, so callers must take null as nothing to draw. Both walks must build
// the same request, or the prefetched picture would not be the one asked for later. A null
// borderPx leaves the request's borders at their defaults.
const SvgTextureCache::Entry* ScenePainter::ArtFor(const Sprite& sprite, float wPx, float hPx,
                                                   const float borderPx[4], int dissolveStep) {
    SvgTextureCache::Request req;
    req.path = ArtFolder() + "/" + sprite.file;
    req.artSize = sprite.artSize;
    req.width = wPx;
    req.height = hPx;
    if (borderPx) {
        for (int i = 0; i < 4; ++i) req.border[i] = borderPx[i];
        req.artBorder[0] = sprite.sliceLeft;
        req.artBorder[1] = sprite.sliceTop;
        req.artBorder[2] = sprite.sliceRight;
        req.artBorder[3] = sprite.sliceBottom;
    }
    req.dissolveStep = dissolveStep;
    if (m_collect) {
        m_collect->push_back(std::move(req));
        return nullptr;
    }
    return m_art.Get(req);
}

void ScenePainter::DrawSprite(const SpriteRenderer& r, const Camera& camera) {
    if (!r.sprite || r.color.a <= 0) return;
    const Sprite& sp = *r.sprite;
    int dissolve = 0;
    if (const MaterialPtr& m = r.DrawMaterial(); m && m->HasFloat(kDissolveProperty)) {
        // The dissolve level is part of the art request, so it is cut down to a limited number of
        // steps. At the last step the sprite counts as gone and is not drawn.
        dissolve = SvgTextureCache::DissolveStepFor(m->GetFloat(kDissolveProperty));
        if (dissolve >= SvgTextureCache::kDissolveSteps) return;
    }
    const auto world = r.WorldCorners();
    Quad q;
    for (int i = 0; i < 4; ++i) q[i] = WorldToViewport(camera, {world[i].x, world[i].y, 0});
    // Width and height are measured along the top and left edges, so a rotated sprite asks for the
    // same picture size as an upright one.
    const float wPx = Distance(q[3], q[2]);
    const float hPx = Distance(q[3], q[0]);
    if (wPx < 0.25f || hPx < 0.25f) return;
    const SvgTextureCache::Entry* tex = nullptr;
    if (r.drawMode == SpriteDrawMode::Sliced && sp.IsSliced()) {
        // Art units to output pixels: art units are reference pixels of a 1/ppu world unit.
        const Vec2 size = r.DrawSize();
        // A sprite 2 units wide at 50 pixels per unit spans 100 art units; drawn 200 pixels wide,
        // that is 2 pixels per art unit. The lower bound prevents a division by zero.
        const float artToPxX = wPx / std::max(size.x * sp.pixelsPerUnit, 1e-6f);
        const float artToPxY = hPx / std::max(size.y * sp.pixelsPerUnit, 1e-6f);
        float border[4];
        SliceBorders(sp, wPx, hPx, artToPxX, artToPxY, border);
        tex = ArtFor(sp, wPx, hPx, border, dissolve);
    } else {
        tex = ArtFor(sp, wPx, hPx, nullptr, dissolve);
    }
    if (!tex) return;
    DrawQuad(PicOf(tex), q, r.color);
    ++m_stats.sprites;
}

void ScenePainter::DrawParticles(const ParticleSystem& p, const Camera& camera) {
    for (const Particle& part : p.Particles()) {
        if (part.color.a <= 0 || part.size <= 0) continue;
        const float h = part.size / 2;
        const Vec2 c = part.position;
        // Size is the full side of a square centred on the position, so each corner lies half of
        // it away.
        const Quad q{WorldToViewport(camera, {c.x - h, c.y - h, 0}),
                     WorldToViewport(camera, {c.x + h, c.y - h, 0}),
                     WorldToViewport(camera, {c.x + h, c.y + h, 0}),
                     WorldToViewport(camera, {c.x - h, c.y + h, 0})};
        const float px = Distance(q[3], q[2]);
        if (px < 0.25f) continue;
        // Particle pictures come in a few sizes only (buckets), so a burst of growing particles
        // renders its art a handful of times.
        Pic pic = Dot();
        // A system with a sprite replaces the dot even when ArtFor returns null; the particle is
        // then skipped, not drawn as a dot.
        if (p.sprite) {
            const float aspect = p.sprite->artSize.y / std::max(p.sprite->artSize.x, 1e-6f);
            pic = PicOf(ArtFor(*p.sprite, px, px * aspect, nullptr, 0));
        }
        if (!pic) continue;
        DrawQuad(pic, q, part.color);
        ++m_stats.particles;
    }
}

void ScenePainter::DrawGraphic(Graphic& g) {
    RectTransform* rt = g.GetRectTransform();
    if (!rt) return;
    rt->SyncWithParents();
    if (const std::optional<Rect> clip = g.ClipScreenRect()) {
        // Screen rectangle (reference pixels) to viewport pixels, whole pixels inward.
        const float x0 = std::ceil(clip->x * m_scale - 1e-3f);
        const float y0 = std::ceil(clip->y * m_scale - 1e-3f);
        const float x1 = std::floor((clip->x + clip->width) * m_scale + 1e-3f);
        const float y1 = std::floor((clip->y + clip->height) * m_scale + 1e-3f);
        if (x1 <= x0 || y1 <= y0) return;
        SetClip(Rect{x0, y0, x1 - x0, y1 - y0});
    } else {
        // Without this the widget would inherit the clip of the one drawn before it.
        SetClip(std::nullopt);
    }
    if (const auto* image = dynamic_cast<const Image*>(&g)) {
        DrawImage(*image);
    } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
        DrawText(*text);
    }
}

void ScenePainter::DrawImage(const Image& image) {
    const Color color = image.DrawColor();
    if (color.a <= 0) return;
    const std::vector<Vec2> poly = image.VisiblePolygon();
    if (poly.size() < 3) return;
    const Transform& t = image.GetTransform();
    auto toPx = [&](Vec2 local) {
        return UiToViewport(t.TransformPoint({local.x, local.y, 0}).xy());
    };
    const RectTransform* rt = image.GetRectTransform();
    // The picture covers the whole rectangle, except a simple image that keeps its aspect.
    Rect picRect = rt->LocalRect();
    if (image.type != ImageType::Filled) {
        // For these types points 0 and 2 are taken as the bottom-left and top-right corners. A
        // filled image's polygon covers only the filled part, so there the picture keeps the full
        // rectangle.
        picRect = {poly[0].x, poly[0].y, poly[2].x - poly[0].x, poly[2].y - poly[0].y};
    }
    const Quad picQuad{toPx({picRect.x, picRect.y}), toPx({picRect.x + picRect.width, picRect.y}),
                       toPx({picRect.x + picRect.width, picRect.y + picRect.height}),
                       toPx({picRect.x, picRect.y + picRect.height})};
    const float wPx = Distance(picQuad[3], picQuad[2]);
    const float hPx = Distance(picQuad[3], picQuad[0]);
    if (wPx < 0.25f || hPx < 0.25f) return;

    Pic pic;
    if (!image.sprite) {
        pic = White();
    } else if (image.type == ImageType::Sliced && image.sprite->IsSliced()) {
        // Widget units are reference pixels, the same units as the art.
        float border[4];
        SliceBorders(*image.sprite, wPx, hPx, wPx / std::max(picRect.width, 1e-6f),
                     hPx / std::max(picRect.height, 1e-6f), border);
        pic = PicOf(ArtFor(*image.sprite, wPx, hPx, border, 0));
    } else {
        pic = PicOf(ArtFor(*image.sprite, wPx, hPx, nullptr, 0));
    }
    if (!pic) return;
    ++m_stats.images;
    if (image.type != ImageType::Filled || image.FillAmount() >= 1) {
        DrawQuad(pic, picQuad, color);
        return;
    }
    // Turns a local point into texture coordinates. Local y grows upward and texture rows run
    // downward, so the bottom-left corner maps to (0, 1).
    auto uv = [&](Vec2 p) {
        return Vec2{(p.x - picRect.x) / std::max(picRect.width, 1e-6f),
                    1 - (p.y - picRect.y) / std::max(picRect.height, 1e-6f)};
    };
    if (image.fillMethod != FillMethod::Radial360 && poly.size() == 4) {
        // A bar: the filled part of the picture is a rectangle of it.
        const Vec2 a = uv(poly[3]), b = uv(poly[1]);
        const float tw = static_cast<float>(pic.width), th = static_cast<float>(pic.height);
        const Rect src{a.x * tw, a.y * th, (b.x - a.x) * tw, (b.y - a.y) * th};
        DrawQuad(pic, {toPx(poly[0]), toPx(poly[1]), toPx(poly[2]), toPx(poly[3])}, color, src);
        return;
    }
    std::vector<Vec2> pts, uvs;
    for (Vec2 p : poly) {
        pts.push_back(toPx(p));
        uvs.push_back(uv(p));
    }
    // The full quad goes along with the cut shape because the compositor places the picture by the
    // quad, while the SDL path uses the texture coordinates.
    DrawPolygon(pic, picQuad, pts, uvs, color);
}

void ScenePainter::DrawText(const Text& text) {
    // Text asks for no art, so the listing walk has nothing to record here.
    if (m_collect) return;
    const Color color = text.DrawColor();
    if (color.a <= 0 || text.text.empty()) return;
    const Transform& t = text.GetTransform();
    auto toPx = [&](Vec2 local) {
        return UiToViewport(t.TransformPoint({local.x, local.y, 0}).xy());
    };
    // Output pixels per canvas unit along the text's own axes.
    const float k = Distance(toPx({0, 0}), toPx({0, 1}));
    if (k <= 0) return;
    // The size the layout chose: smaller than the font size when the text had to shrink to fit.
    const float size = text.FittedFontSize();
    // Letters are made at the size they will have on screen: size 20 at k = 1.33 gives 27. Font
    // metrics come back in those pixels and are divided by k to return to canvas units.
    const int px = static_cast<int>(std::lround(size * k));
    if (px < 2) return;
    const bool bold = FontChain::IsBoldName(text.font);
    FontChain& chain = FontChain::Shared();
    if (!chain.Available()) return;
    const float lineHeight = TextMeasurer::Current().LineHeight(text.font, size) * text.lineSpacing;
    const float fontHeight = static_cast<float>(chain.Height(bold, px)) / k;
    const float descent = static_cast<float>(chain.Height(bold, px) - chain.Ascent(bold, px)) / k;
    // Treats the alignment values as rows of three, left, centre, right: value 4 gives column 1,
    // centred.
    const int column = static_cast<int>(text.alignment) % 3;
    const int rim = text.DrawsOutline() ? Text::OutlinePixels(px) : 0;
    auto byte = [](float c) { return static_cast<std::uint32_t>(std::lround(c * 255)); };
    const std::uint32_t rimColor = (byte(Text::kOutlineColor.r) << 16) |
                                   (byte(Text::kOutlineColor.g) << 8) | byte(Text::kOutlineColor.b);
    for (const Text::Line& line : text.Layout()) {
        const TextTextureCache::Entry* e = m_texts.Get(line.text, bold, px, rim, rimColor);
        if (!e) continue;
        // The first face's height sits in the middle of the line box; fallback faces share its
        // baseline.
        const float baseline = line.position.y + (lineHeight - fontHeight) / 2 + descent;
        // Takes the entry's baseline as rows below the texture's top. With k = 1, a line box 30
        // high at y = 100, a font 24 high and a descent of 6, the baseline is at 109; an entry
        // baseline of 20 puts the top at 129.
        const float top = baseline + static_cast<float>(e->baseline) / k;
        const float bottom = top - static_cast<float>(e->height) / k;
        // The letters' own width; the rim reaches `pad` past them on either side.
        const float pad = static_cast<float>(e->pad) / k;
        const float w = static_cast<float>(e->width) / k - 2 * pad;
        // The layout measured the line; keep its alignment even if the drawn width differs
        // (hinting at small sizes).
        float x = line.position.x;
        // If the layout measured 110 and the letters are 100 wide, a centred line moves by 5 and a
        // right-aligned one by 10.
        if (column == 1) x += (line.width - w) / 2;
        if (column == 2) x += line.width - w;
        const Quad q{toPx({x - pad, bottom}), toPx({x + w + pad, bottom}), toPx({x + w + pad, top}),
                     toPx({x - pad, top})};
        DrawQuad({e->texture, e->pixels.get(), e->width, e->height, false}, q, color);
        ++m_stats.textLines;
    }
}

void ScenePainter::DrawQuad(const Pic& pic, const Quad& q, Color color,
                            const std::optional<Rect>& src) {
    if (!pic || m_collect) return;
    const Uint8 a = Channel(color.a);
    if (a == 0) return;
    if (m_target) {
        if (pic.pixels) m_compositor.DrawQuad(*pic.pixels, q, color, src);
        return;
    }
    SDL_Texture* texture = pic.texture;
    // Modulation and blend mode stay with the texture, which is shared by everything showing the
    // same picture, so they are set again on every draw.
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, a);
    // Plain copying is right only when neither the picture nor the tint lets anything show
    // through.
    SDL_SetTextureBlendMode(texture,
                            pic.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const Vec2 e1 = q[2] - q[3];  // along the texture's rows
    const Vec2 e2 = q[0] - q[3];  // down the texture's columns
    const float w = e1.Length(), h = e2.Length();
    if (w < 1e-3f || h < 1e-3f) return;
    SDL_Rect srcRect{};
    const SDL_Rect* srcPtr = nullptr;
    if (src) {
        // Rounded to whole texels and kept at least one wide and high, so a nearly empty bar never
        // asks for an empty source.
        srcRect = {static_cast<int>(std::lround(src->x)), static_cast<int>(std::lround(src->y)),
                   std::max(1, static_cast<int>(std::lround(src->width))),
                   std::max(1, static_cast<int>(std::lround(src->height)))};
        srcPtr = &srcRect;
    }
    // The dot product over w * h is the cosine of the corner angle, so this accepts corners within
    // about 0.06 degrees of square.
    if (std::abs(Vec2::Dot(e1, e2)) <= 1e-3f * w * h) {
        // A rectangle: one copy, turned and mirrored as needed.
        double angle = std::atan2(e1.y, e1.x) * 180.0 / M_PI;
        const float cs = std::cos(static_cast<float>(angle * M_PI / 180.0));
        const float sn = std::sin(static_cast<float>(angle * M_PI / 180.0));
        // Compares the real column direction with the one a pure rotation would give. A picture
        // mirrored left to right has an angle of 180, which would send its columns upward; the
        // vertical flip turns them back down.
        const bool flipV = Vec2::Dot(e2, Vec2{-sn, cs}) < 0;
        const Vec2 c = (q[0] + q[2]) / 2;
        if (std::abs(angle) < 0.01) angle = 0;
        // The rectangle is unrotated around the quad's centre, and SDL turns it about that same
        // centre when no pivot is given.
        const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
        if (angle == 0 && !flipV) {
            SDL_RenderCopyF(m_renderer, texture, srcPtr, &dst);
        } else {
            SDL_RenderCopyExF(m_renderer, texture, srcPtr, &dst, angle, nullptr,
                              flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        }
        return;
    }
    // Sheared by a non-uniform parent scale: two textured triangles.
    const float tw = static_cast<float>(std::max(pic.width, 1));
    const float th = static_cast<float>(std::max(pic.height, 1));
    const Rect s = src ? *src : Rect{0, 0, tw, th};
    const float u0 = s.x / tw, v0 = s.y / th, u1 = (s.x + s.width) / tw, v1 = (s.y + s.height) / th;
    // Corners are listed from the top-left, clockwise in the texture, to pair with the coordinates
    // beside them.
    DrawPolygon(pic, q, {q[3], q[2], q[1], q[0]}, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, color);
}

void ScenePainter::DrawPolygon(const Pic& pic, const Quad& q, const std::vector<Vec2>& points,
                               const std::vector<Vec2>& uvs, Color color) {
    if (points.size() < 3 || !pic || m_collect) return;
    if (m_target) {
        if (pic.pixels) m_compositor.DrawQuad(*pic.pixels, q, color, std::nullopt, &points);
        return;
    }
    SDL_Texture* texture = pic.texture;
    const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    // The tint travels in the vertices here, so the modulation left by an earlier DrawQuad is set
    // back to neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> v;
    v.reserve(points.size());
    // Needs one texture coordinate for each point.
    for (std::size_t i = 0; i < points.size(); ++i) {
        v.push_back({{points[i].x, points[i].y}, c, {uvs[i].x, uvs[i].y}});
    }
    std::vector<int> idx;
    // Five points give the triangles (0,1,2), (0,2,3) and (0,3,4). The fan covers the shape
    // correctly only if every point can be seen from the first one.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    SDL_RenderGeometry(m_renderer, texture, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

}  // namespace engine
