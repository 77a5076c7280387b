#pragma once
/// The window backend: an SDL window in portrait, the reference screen letterboxed into it, GPU
/// drawing when there is a GPU and software drawing otherwise, the sound card, and the window's
/// events turned into the engine's input.
///
///  - Drawing: a GPU renderer when the machine has a GPU. Without one, and when the GL driver is
///    itself a software rasteriser (see GpuProbe), frames are drawn by the game's software
///    compositor straight into the window's surface; SDL's software renderer is the last resort.
///    Setting SDL_RENDER_DRIVER leaves the choice to SDL.
///
///  - `--windowed` (the default), `--fullscreen`, `--size WxH` choose the window; F11 toggles
///    fullscreen; the window can be resized and keeps the reference screen whole.
///  - The game sees the reference screen (1080 x 1920) in every window: the pointer is mapped
///    into it through the letterbox, and drawing happens at the renderer's full output size.
///  - Escape is the phone's back key: it reaches the game as the key "Escape" (PressBack() for a
///    back gesture that comes from elsewhere, such as a browser's history).
///  - Losing focus tells the engine (which flushes the save store) and pauses the sound output.
///
/// Frames run on real time (capped at a quarter second), paced by vsync or, without it, by a
/// sleep to 60 frames a second. The compositor presents only the part of the window surface a
/// frame changed, and nothing when it changed nothing.

#include <cstdint>
#include <memory>

#include "engine/backend/sdl/letterbox.hpp"
#include "engine/backend/sdl/sdl_audio_output.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;
class ScenePainter;
class SoftwareCompositor;

class SdlBackend {
  public:
    static constexpr float kMaxFrameSeconds = 0.25f;

    explicit SdlBackend(Engine& engine);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// Opens the window as engine::Options() asks, its renderer and the sound device, and
    /// installs the real text measurement. False (logged) when no window can be opened.
    bool Open();
    /// Takes the window's events, runs one frame of the real time since the last one, draws it
    /// and presents it.
    void StepFrame();
    /// The same with a fixed frame time (scripts).
    void StepFrame(float seconds);
    /// Runs frames until the engine is asked to quit or the window is closed. In a browser it
    /// returns at once and the page runs the frames, so the backend and its engine must then
    /// live on (on the heap, never destroyed).
    void RunUntilQuit();
    /// The phone's back key (a browser's back gesture): "Escape" down now, up a frame later.
    void PressBack();

    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    /// True when drawing is done in software (the compositor or SDL's software renderer).
    bool IsSoftwareRenderer() const { return m_software; }
    /// True when the game's software compositor draws into the window's surface (no renderer).
    bool IsCompositorDrawing() const { return m_compositor; }
    const Letterbox& Box() const { return m_box; }
    SDL_Window* Window() const { return m_window; }
    SDL_Renderer* Renderer() const { return m_renderer; }
    /// The compositor drawing into the window's surface; null when a renderer draws.
    SoftwareCompositor* Compositor() const;
    /// Frames presented so far.
    std::uint64_t PresentedFrames() const { return m_presented; }

    /// Turns one SDL event into engine input or window actions (public for tests).
    void HandleEvent(const SDL_Event& e);

  private:
    void PollEvents();
    void UpdateLetterbox();
    void Present();
    /// Makes m_renderer, or sets up compositor drawing into the window's surface.
    bool StartDrawing();
    /// The surface the compositor draws into this frame (the window's, or a copy in ARGB8888
    /// when the window's pixels are laid out otherwise); null when there is none.
    SDL_Surface* CompositorTarget();

    Engine& m_engine;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<ScenePainter> m_painter;
    SdlAudioOutput m_audio;
    Letterbox m_box;
    SDL_Surface* m_convert = nullptr;  // compositor frame when the window is not 32-bit RGB
    bool m_software = false;
    bool m_compositor = false;
    bool m_vsync = false;
    bool m_videoStarted = false;
    std::int64_t m_fingerId = -1;
    bool m_releaseBack = false;
    bool m_backPressedFrame = false;
    std::uint64_t m_lastTicks = 0;
    std::uint64_t m_presented = 0;
};

}  // namespace engine
