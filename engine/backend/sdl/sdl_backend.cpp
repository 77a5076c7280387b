#include "engine/backend/sdl/sdl_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/backend/sdl/gpu_probe.hpp"
#include "engine/backend/sdl/scene_painter.hpp"
#include "engine/backend/sdl/sdl_text_measurer.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#include "engine/core/command_line.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/device/address_opener.hpp"
#include "engine/input/input.hpp"
#include "engine/input/screen.hpp"

#ifdef __linux__
#include <time.h>
#include <unistd.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace engine {
namespace {

// Relies on SDL's codes for letters, digits and F1 to F12 each running in sequence: SDLK_c is two
// past SDLK_a, which gives "C". A key not covered here gives an empty name, and HandleEvent()
// drops it.
std::string KeyName(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(1 + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_AC_BACK:
            return "Escape";  // a phone's back key, when SDL reports one
        case SDLK_SPACE:
            return "Space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Return";
        case SDLK_TAB:
            return "Tab";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_DELETE:
            return "Delete";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_LSHIFT:
            return "LeftShift";
        case SDLK_RSHIFT:
            return "RightShift";
        case SDLK_LCTRL:
            return "LeftControl";
        case SDLK_RCTRL:
            return "RightControl";
        case SDLK_LALT:
            return "LeftAlt";
        case SDLK_RALT:
            return "RightAlt";
        case SDLK_HOME:
            return "Home";
        case SDLK_END:
            return "End";
        case SDLK_PAGEUP:
            return "PageUp";
        case SDLK_PAGEDOWN:
            return "PageDown";
        case SDLK_INSERT:
            return "Insert";
        default:
            return {};
    }
}

// SDL counts the middle button as 2 and the right one as 3, while the engine's input gets right as
// 1 and middle as 2. Other buttons give -1, which HandleEvent() skips.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

/// Milliseconds since this process started, from the kernel's record of its start; in a
/// browser, since the page began to load.
double MillisecondsSinceProcessStart() {
#if defined(__EMSCRIPTEN__)
    return emscripten_get_now();
#elif defined(__linux__)
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold spaces) start past the last ')'.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::size_t pos = close + 2;
    unsigned long long start = 0;
    for (int field = 3; field <= 22 && pos < text.size(); ++field) {
        const std::size_t end = text.find(' ', pos);
        if (field == 22) start = std::stoull(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs =
        static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(start) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
#else
    return -1;
#endif
}

/// The GL driver's GL_RENDERER string when `renderer` draws through GL; empty otherwise.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    const std::string name = info.name;
    // A prefix test, so "opengles2" passes as well as "opengl".
    if (name.rfind("opengl", 0) != 0) return {};
    // The renderer's context is current on this thread right after it is made.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

SdlBackend::SdlBackend(Engine& engine) : m_engine(engine) {}

// The order matters. Closing the sound first ends the callbacks into the mixer, the painter goes
// before the renderer whose textures it holds, and the renderer goes before its window. SDL's
// video is shut down last, and only if Open() started it, because SDL counts starts and stops per
// subsystem.
SdlBackend::~SdlBackend() {
    m_audio.Close();
    m_painter.reset();
    SoftwareFrame::ReleaseShared();
    if (m_convert) SDL_FreeSurface(m_convert);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    TextMeasurer::Set(nullptr);
    if (auto* opener = m_engine.GetModule<AddressOpener>()) opener->SetHandler(nullptr);
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::Open() {
    if (m_window) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A tap on a touch screen arrives as finger events; SDL's copies of them as mouse events
    // would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogError(std::string("window: cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    m_videoStarted = true;
    const AppOptions& opt = Options();
    int w = opt.width, h = opt.height;
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas (the whole view); the window takes that size and follows it.
    double cssW = 0, cssH = 0;
    if (w <= 0 &&
        emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS) {
        w = static_cast<int>(cssW);
        h = static_cast<int>(cssH);
    }
#endif
    if (w <= 0 || h <= 0) {
        // Portrait, about nine tenths of the screen's usable height.
        SDL_Rect usable{0, 0, 1280, 1000};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 1000};
        h = std::max(320, usable.h * 9 / 10);
        w = h * Screen::kDefaultWidth / Screen::kDefaultHeight;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.windowMode == AppOptions::WindowMode::Fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window =
        SDL_CreateWindow("Plankfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m_window) {
        LogError(std::string("window: cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, 180, 320);
    if (!StartDrawing()) return false;
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    SdlTextMeasurer::Install();
    Input::Install(m_engine);
    // SDL hands the address to the desktop's launcher as one argument, without a shell.
    AddressOpener::Of(m_engine).SetHandler(
        [](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
    UpdateLetterbox();
    // The sound device opens in the background; the first frames do not wait for it.
    m_audio.Open();
    m_lastTicks = SDL_GetPerformanceCounter();
    return true;
}

bool SdlBackend::StartDrawing() {
    // A renderer driver named by the user is SDL's business; otherwise a software GL driver is
    // passed over for the compositor, and a machine without a GPU does not load GL at all.
    const bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (driverChosen || GpuProbe::MayHaveGpu()) {
        m_renderer =
            SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!m_renderer) {
            Log(std::string("window: no GPU renderer (") + SDL_GetError() + ")");
        } else if (const std::string gl = GlRendererName(m_renderer);
                   !driverChosen && GpuProbe::IsSoftwareRasteriser(gl)) {
            Log("window: the GL driver draws in software (" + gl + "), not using it");
            // The renderer must be gone before the window's surface is asked for below: SDL does
            // not allow both on one window.
            SDL_DestroyRenderer(m_renderer);
            m_renderer = nullptr;
        }
    }
    // When the user named a driver and it failed, the compositor is passed over and SDL's software
    // renderer is tried directly.
    if (!m_renderer && !driverChosen) {
        // The window's own surface, without SDL putting a GL texture behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(m_window)) {
            m_compositor = m_software = true;
            m_vsync = false;
            m_painter = std::make_unique<ScenePainter>(CompositorTarget());
            Log("window: drawing with the software compositor");
            return true;
        }
        Log(std::string("window: no window surface (") + SDL_GetError() + ")");
    }
    if (!m_renderer) {
        Log("window: drawing with SDL's software renderer");
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) {
        LogError(std::string("window: cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer, &info);
    // Taken from the renderer that was actually made, since the flags asked for are only a
    // request. Without vsync here, RunUntilQuit() paces the frames itself.
    m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log(std::string("window: drawing with the ") + info.name + " renderer" +
        (m_vsync ? ", vsync" : ""));
    m_painter = std::make_unique<ScenePainter>(m_renderer);
    return true;
}

SDL_Surface* SdlBackend::CompositorTarget() {
    SDL_Surface* window = SDL_GetWindowSurface(m_window);
    if (!window) return nullptr;
    // The compositor writes 0xAARRGGBB words; a window of 32-bit XRGB takes them as they are.
    const Uint32 format = window->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        // The window takes the pixels directly, so a conversion surface left from an earlier
        // format is dropped.
        if (m_convert) {
            SDL_FreeSurface(m_convert);
            m_convert = nullptr;
        }
        return window;
    }
    // The conversion surface is kept from frame to frame and remade only when the window's size
    // differs. If making it fails, the null goes back to the caller.
    if (!m_convert || m_convert->w != window->w || m_convert->h != window->h) {
        if (m_convert) SDL_FreeSurface(m_convert);
        m_convert =
            SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    return m_convert;
}

SoftwareCompositor* SdlBackend::Compositor() const {
    return m_compositor && m_painter ? &m_painter->Compositor() : nullptr;
}

bool SdlBackend::IsFullscreen() const {
    // The desktop fullscreen flag includes this bit, so the test holds for both kinds of
    // fullscreen.
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::SetFullscreen(bool fullscreen) {
    if (!m_window) return;
    SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateLetterbox();
}

void SdlBackend::UpdateLetterbox() {
    // Output pixels and window points can differ: on a display scaled by two, a 506 x 900 window
    // has 1012 x 1800 pixels. Drawing needs the first and pointer positions arrive in the second,
    // so the letterbox is given both.
    int ow = 0, oh = 0, ww = 0, wh = 0;
    if (m_renderer) {
        SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(m_window)) {
        // The compositor draws the window surface's pixels, whatever the window's points are.
        ow = surface->w;
        oh = surface->h;
    }
    SDL_GetWindowSize(m_window, &ww, &wh);
    m_box = Letterbox::For(Screen::Size(), {static_cast<float>(ow), static_cast<float>(oh)},
                           {static_cast<float>(ww), static_cast<float>(wh)});
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
    Input* input = Input::Find();
    auto queue = [&](InputEvent ev) {
        if (input) input->Queue(std::move(ev));
    };
    switch (e.type) {
        case SDL_QUIT:
            m_engine.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Audio().SetOutputPaused(true);
                    m_engine.SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    m_engine.SetFocus(true);
                    Audio().SetOutputPaused(false);
                    break;
                // A minimised or hidden window is an application in the background.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    m_engine.SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    m_engine.SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateLetterbox();
                    if (m_painter) m_painter->Compositor().Invalidate();
                    break;
                // Uncovered: what the window showed may be gone, so the next frame goes whole.
                case SDL_WINDOWEVENT_EXPOSED:
                    if (m_painter) m_painter->Compositor().Invalidate();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN) SetFullscreen(!IsFullscreen());
                break;
            }
            const std::string name = KeyName(e.key.keysym.sym);
            if (name.empty()) break;
            queue(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(name) : InputEvent::KeyUp(name));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = ButtonIndex(e.button.button);
            if (b < 0) break;
            const Vec2 p = m_box.WindowToScreen(
                {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            queue(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(p, b)
                                                : InputEvent::PointerUp(p, b));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            queue(InputEvent::PointerMove(m_box.WindowToScreen(
                {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)})));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            queue(InputEvent::Wheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip}));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // One finger is the pointer; a second finger on the glass is ignored.
            if (e.type == SDL_FINGERDOWN && m_fingerId < 0) m_fingerId = e.tfinger.fingerId;
            if (e.tfinger.fingerId != m_fingerId) break;
            const Vec2 p =
                m_box.WindowToScreen({e.tfinger.x * m_box.window.x, e.tfinger.y * m_box.window.y});
            if (e.type == SDL_FINGERDOWN) {
                queue(InputEvent::PointerMove(p));
                queue(InputEvent::PointerDown(p, 0));
            } else if (e.type == SDL_FINGERUP) {
                queue(InputEvent::PointerUp(p, 0));
                m_fingerId = -1;
            } else {
                queue(InputEvent::PointerMove(p));
            }
            break;
        }
        default:
            break;
    }
}

void SdlBackend::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void SdlBackend::Present() {
    UpdateLetterbox();
    if (m_compositor) {
        // The window's surface is made anew when the window changes size.
        SDL_Surface* target = CompositorTarget();
        if (!target) return;
        m_painter->SetTarget(target);
        m_painter->Draw(m_box);
        // A frame like the last one is already on the screen; otherwise only what changed goes.
        const auto& changed = m_painter->Compositor().ChangedRects();
        if (!changed.empty()) {
            std::vector<SDL_Rect> rects;
            rects.reserve(changed.size());
            for (const auto& r : changed) rects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
            if (target == m_convert) {
                SDL_Surface* window = SDL_GetWindowSurface(m_window);
                for (SDL_Rect r : rects) {
                    SDL_Rect to = r;
                    SDL_BlitSurface(m_convert, &r, window, &to);
                }
            }
            SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));
        }
    } else {
        m_painter->Draw(m_box);
        SDL_RenderPresent(m_renderer);
    }
    if (m_presented++ == 0) {
        const double ms = MillisecondsSinceProcessStart();
        if (ms >= 0) {
            char line[96];
            std::snprintf(line, sizeof line, "window: first frame presented %.0f ms after start",
                          ms);
            Log(line);
        }
    }
}

void SdlBackend::StepFrame() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - m_lastTicks) /
                                  static_cast<double>(SDL_GetPerformanceFrequency()));
    // Until something has been presented, the time since Open() is mostly loading, so a nominal
    // frame is used instead.
    if (m_presented == 0) dt = 1.0f / 60.0f;
    // After a two second stall the game moves on by 0.25 s, not by a jump of two seconds.
    StepFrame(std::clamp(dt, 0.0f, kMaxFrameSeconds));
}

void SdlBackend::PressBack() {
    if (Input* input = Input::Find()) {
        input->Queue(InputEvent::KeyDown("Escape"));
        m_releaseBack = true;
    }
}

void SdlBackend::StepFrame(float seconds) {
    m_lastTicks = SDL_GetPerformanceCounter();
    if (!m_window) return;
    PollEvents();
    if (m_releaseBack) {
        // Pressed in one frame, let go in the next, as a key is.
        if (m_backPressedFrame) {
            if (Input* input = Input::Find()) input->Queue(InputEvent::KeyUp("Escape"));
            m_releaseBack = m_backPressedFrame = false;
        } else {
            m_backPressedFrame = true;
        }
    }
    m_engine.Frame(seconds);
    m_audio.StepSilent(seconds);
    Present();
}

void SdlBackend::RunUntilQuit() {
#ifdef __EMSCRIPTEN__
    // The browser runs the frames, one per display refresh, after this returns (at once): the
    // backend and the engine must outlive the caller's stack. Unwinding the stack instead (the
    // simulated infinite loop) would run the destructors of what the frames go on using.
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* backend = static_cast<SdlBackend*>(self);
            if (backend->m_engine.QuitRequested()) {
                emscripten_cancel_main_loop();
                return;
            }
            backend->StepFrame();
        },
        this, 0, 0);
    return;
#endif
    using namespace std::chrono;
    auto next = steady_clock::now();
    while (!m_engine.QuitRequested()) {
        StepFrame();
        if (!m_vsync) {
            // No vsync to wait on: keep to 60 frames a second instead of spinning.
            next += duration_cast<steady_clock::duration>(duration<double>(1.0 / 60.0));
            const auto now = steady_clock::now();
            if (next < now) next = now;
            std::this_thread::sleep_until(next);
        }
    }
}

}  // namespace engine
