#pragma once
/// Draws the current scene in software into a memory surface: screenshots (in a window and
/// headless alike), drawing checks and benchmarks. Needs no display and no video driver.
///
/// Two ways to draw: the software compositor (the default: pictures baked at their final size,
/// angle and tint, then copied; several times faster than SDL's software renderer for a game
/// frame) or SDL's own software renderer on the surface (what the window falls back to when it
/// has no GPU renderer; kept here so both paths are checked the same way).

#include <memory>
#include <string>

#include "engine/backend/sdl/scene_painter.hpp"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class ScriptDriver;

class SoftwareFrame {
  public:
    enum class Mode { Compositor, SdlRenderer };

    /// A frame of `width` x `height` pixels; the reference screen is letterboxed into it.
    explicit SoftwareFrame(int width = 1080, int height = 1920, Mode mode = Mode::Compositor);
    ~SoftwareFrame();
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    /// False when SDL could not make the surface or the renderer (logged).
    bool Ok() const { return m_painter != nullptr; }
    /// Draws the current engine's scene as it is now (runs no frame).
    void Draw();
    /// The last drawn picture (ARGB8888).
    SDL_Surface* Surface() const { return m_surface; }
    /// The pixel at (x, y) as 0xAARRGGBB; 0 outside.
    std::uint32_t PixelAt(int x, int y) const;
    /// Draws and writes the picture as PNG. False with `error` set on failure.
    bool DrawAndSave(const std::string& path, std::string& error);

    ScenePainter& Painter() { return *m_painter; }

    /// The frame screenshots use, made on first use at the reference size.
    static SoftwareFrame& Shared();
    /// Frees the shared frame (its textures belong to its renderer).
    static void ReleaseShared();

  private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<ScenePainter> m_painter;
};

/// Writes a PNG of the current frame through the shared software frame; logs the outcome.
bool SaveScreenshot(const std::string& path, std::string& error);

/// Adds the script command `screenshot FILE`.
void RegisterSdlScriptCommands(ScriptDriver& driver);

}  // namespace engine
