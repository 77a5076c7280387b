/*
 * Draws the scene into a surface in memory, for reading single pixels and saving PNG screenshots,
 * also from a script command. The painter works either directly on the surface or through SDL's
 * software renderer, as chosen at construction. Screenshots share one frame, made at first use and
 * kept until ReleaseShared.
 */
#include "engine/backend/sdl/software_frame.hpp"

#include <SDL.h>

#include "engine/automation/script_driver.hpp"
#include "engine/backend/sdl/png_file.hpp"
#include "engine/core/log.hpp"
#include "engine/input/screen.hpp"

namespace engine {
namespace {
std::unique_ptr<SoftwareFrame>& SharedFrame() {
    static std::unique_ptr<SoftwareFrame> frame;
    return frame;
}
}  // namespace

// A failure is logged and leaves m_painter empty instead of throwing. Sizes below 1 are raised to
// 1.
SoftwareFrame::SoftwareFrame(int width, int height, Mode mode) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                               SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface) {
        LogError(std::string("draw: cannot make a picture in memory: ") + SDL_GetError());
        return;
    }
    if (mode == Mode::Compositor) {
        m_painter = std::make_unique<ScenePainter>(m_surface);
        return;
    }
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_renderer) {
        LogError(std::string("draw: cannot start the software renderer: ") + SDL_GetError());
        return;
    }
    m_painter = std::make_unique<ScenePainter>(m_renderer);
}

SoftwareFrame::~SoftwareFrame() {
    // The painter was built on the renderer or surface, and the renderer draws into the surface,
    // so they go in that order.
    m_painter.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

void SoftwareFrame::Draw() {
    if (!Ok()) return;
    const Vec2 out{static_cast<float>(m_surface->w), static_cast<float>(m_surface->h)};
    m_painter->Draw(Letterbox::For(Screen::Size(), out, out));
    // The renderer queues its drawing; presenting runs the queue into the surface.
    if (m_renderer) SDL_RenderPresent(m_renderer);
}

// Returns the raw ARGB value, or 0 outside the picture or without a surface.
std::uint32_t SoftwareFrame::PixelAt(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return 0;
    const auto* row = static_cast<const std::uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

bool SoftwareFrame::DrawAndSave(const std::string& path, std::string& error) {
    if (!Ok()) {
        error = "software drawing is not available";
        return false;
    }
    Draw();
    return PngFile::Write(path, m_surface, error);
}

SoftwareFrame& SoftwareFrame::Shared() {
    // Must be a reference, so that the new frame lands in the static pointer.
    auto& frame = SharedFrame();
    if (!frame) frame = std::make_unique<SoftwareFrame>();
    return *frame;
}

// References from an earlier Shared() dangle after this; the next call makes a new frame.
void SoftwareFrame::ReleaseShared() {
    SharedFrame().reset();
}

bool SaveScreenshot(const std::string& path, std::string& error) {
    if (!SoftwareFrame::Shared().DrawAndSave(path, error)) {
        LogError("screenshot: " + error);
        return false;
    }
    Log("screenshot: wrote " + path);
    return true;
}

void RegisterSdlScriptCommands(ScriptDriver& driver) {
    // The command returns the error text, or an empty string on success.
    driver.AddCommand("screenshot", [](const ScriptDriver::Args& args) -> std::string {
        if (args.size() != 1) return "screenshot needs one argument: FILE";
        std::string error;
        if (!SaveScreenshot(args[0], error)) return error;
        return {};
    });
}

}  // namespace engine
