#pragma once
/// Draws the current engine's scene onto one SDL renderer: the main camera's pass (sprite
/// renderers and particle systems in the RenderList order, with camera-mode canvases among them
/// by sorting layer and order), then the overlay canvases. Used by the window and by the
/// software renderer behind screenshots, so both show the same picture.
///
/// The reference screen is drawn into the letterbox's viewport; the bars around it get a darker
/// shade of the camera's background.
///
/// Each Draw() first walks the frame only to list its art, and has the pictures that are not
/// cached yet rendered together (SvgTextureCache::Prefetch): a scene's first frame does not
/// render its pictures one by one.

#include <cstddef>
#include <memory>
#include <optional>

#include "engine/backend/sdl/letterbox.hpp"
#include "engine/backend/sdl/software_compositor.hpp"
#include "engine/backend/sdl/svg_texture_cache.hpp"
#include "engine/backend/sdl/text_texture_cache.hpp"
#include "engine/core/math.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Camera;
class Graphic;
class Image;
class ParticleSystem;
class SpriteRenderer;
struct Sprite;
class Text;

class ScenePainter {
  public:
    /// What the last Draw() did.
    struct Stats {
        int sprites = 0;
        int particles = 0;
        int images = 0;
        int textLines = 0;
    };

    /// Draws through an SDL renderer (the window: GPU or SDL's software renderer). `artBytes`
    /// caps the art textures' memory; text lines get a quarter of that.
    explicit ScenePainter(SDL_Renderer* renderer, std::size_t artBytes = 96u << 20);
    /// Draws into a memory surface (ARGB8888) with the software compositor. Art and text not
    /// drawn for SoftwareCompositor::kIdleFrames frames are dropped, as its bakes are.
    explicit ScenePainter(SDL_Surface* target, std::size_t artBytes = 64u << 20);
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    /// Draws one frame (does not present it). Into a memory surface, only what changed since the
    /// last frame is drawn again (see SoftwareCompositor::ChangedRects()).
    void Draw(const Letterbox& box);
    /// Changes the memory surface a compositor painter draws into (a window's surface is made
    /// anew when the window is resized). Ignored by a renderer painter.
    void SetTarget(SDL_Surface* target) {
        if (!m_renderer) m_target = target;
    }

    const Stats& LastStats() const { return m_stats; }
    SvgTextureCache& Art() { return m_art; }
    TextTextureCache& Texts() { return m_texts; }
    /// The software compositor (used only when drawing into a memory surface).
    SoftwareCompositor& Compositor() { return m_compositor; }

  private:
    /// Corners in viewport pixels: the art's bottom-left, bottom-right, top-right, top-left.
    using Quad = std::array<Vec2, 4>;
    /// A picture to draw: a texture of the renderer, or pixels for the compositor.
    struct Pic {
        SDL_Texture* texture = nullptr;
        const PixelBuffer* pixels = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;
        explicit operator bool() const { return texture || pixels; }
    };
    static Pic PicOf(const SvgTextureCache::Entry* e);

    void DrawWorld(const Camera* camera);
    void DrawSprite(const SpriteRenderer& r, const Camera& camera);
    void DrawParticles(const ParticleSystem& p, const Camera& camera);
    void DrawGraphic(Graphic& g);
    void DrawImage(const Image& image);
    void DrawText(const Text& text);
    /// One picture (or the `src` part of it) over a quad, tinted.
    void DrawQuad(const Pic& pic, const Quad& q, Color color,
                  const std::optional<Rect>& src = std::nullopt);
    /// The part of a picture laid over `q` that lies inside `polygon` (viewport pixels), a fan
    /// around its first point; `uvs` are the polygon's texture coordinates (0..1).
    void DrawPolygon(const Pic& pic, const Quad& q, const std::vector<Vec2>& polygon,
                     const std::vector<Vec2>& uvs, Color color);
    void SetClip(const std::optional<Rect>& clip);
    const SvgTextureCache::Entry* ArtFor(const Sprite& sprite, float wPx, float hPx,
                                         const float borderPx[4], int dissolveStep);
    Pic White();
    Pic Dot();
    Vec2 WorldToViewport(const Camera& camera, Vec3 world) const;
    Vec2 UiToViewport(Vec2 ui) const;

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_target = nullptr;
    SvgTextureCache m_art;
    TextTextureCache m_texts;
    SoftwareCompositor m_compositor;
    SDL_Texture* m_white = nullptr;
    SDL_Texture* m_dot = nullptr;
    PixelBuffer m_whitePixels;
    PixelBuffer m_dotPixels;
    /// While set, a walk over the frame lists the art it would draw here and draws nothing.
    std::vector<SvgTextureCache::Request>* m_collect = nullptr;
    Letterbox m_box;
    Rect m_viewport{};
    float m_scale = 1;
    Stats m_stats;
};

}  // namespace engine
