// The window backend's mapping from window pixels to the reference screen, and how window events
// reach the engine. No window is opened: events are handed to the backend as SDL would.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/audio/audio_mixer.hpp"
#include "engine/backend/sdl/letterbox.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"

namespace {

using engine::Letterbox;
using engine::Vec2;

TEST(Letterbox, FitsThePortraitScreenAndMapsPointerPointsIntoIt) {
    struct Case {
        const char* what;
        Vec2 output, window;
        engine::Rect viewport;
        Vec2 windowPoint, screenPoint;
    };
    const Case cases[] = {
        {"same shape", {540, 960}, {540, 960}, {0, 0, 540, 960}, {270, 480}, {540, 960}},
        {"landscape: bars left and right",
         {1920, 1080},
         {1920, 1080},
         {656, 0, 608, 1080},
         {656, 0},
         {0, 0}},
        {"tall phone: bars above and below",
         {1080, 2400},
         {1080, 2400},
         {0, 240, 1080, 1920},
         {1080, 2160},
         {1080, 1920}},
        // HiDPI: the window reports points, the renderer draws twice as many pixels.
        {"HiDPI", {1080, 1920}, {540, 960}, {0, 0, 1080, 1920}, {135, 240}, {270, 480}},
        {"a point on a bar lies outside the screen",
         {1920, 1080},
         {1920, 1080},
         {656, 0, 608, 1080},
         {100, 540},
         {(100 - 656) / (1080.0f / 1920), 960}},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::For({1080, 1920}, c.output, c.window);
        const engine::Rect vp = box.Viewport();
        EXPECT_NEAR(vp.x, c.viewport.x, 1) << c.what;
        EXPECT_NEAR(vp.y, c.viewport.y, 1) << c.what;
        EXPECT_NEAR(vp.width, c.viewport.width, 1) << c.what;
        EXPECT_NEAR(vp.height, c.viewport.height, 1) << c.what;
        const Vec2 s = box.WindowToScreen(c.windowPoint);
        EXPECT_NEAR(s.x, c.screenPoint.x, 2) << c.what;
        EXPECT_NEAR(s.y, c.screenPoint.y, 2) << c.what;
        // Drawing goes the other way through the same scale.
        const Vec2 back = box.ScreenToViewport(s);
        EXPECT_NEAR(back.x + vp.x, c.windowPoint.x * c.output.x / c.window.x, 2) << c.what;
    }
}

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

TEST(SdlBackendEvents, MouseTouchAndKeysBecomeEngineInput) {
    engine::Engine eng;
    engine::Input& input = engine::Input::Install(eng);
    engine::SdlBackend backend(eng);  // not opened: the letterbox is the reference screen
    backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 400));
    // SDL's copy of a touch as a mouse press is ignored; the finger events carry it.
    backend.HandleEvent(
        MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    eng.Frame(1.0f / 60);
    EXPECT_TRUE(input.ButtonDown(0));
    EXPECT_EQ(input.PointerPosition(), (Vec2{300, 400}));
    backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 310, 400));
    backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 310, 400));
    eng.Frame(1.0f / 60);
    EXPECT_TRUE(input.ButtonUp(0));
    EXPECT_TRUE(input.ButtonDown(1));

    // A finger: normalised window coordinates, the primary button.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    backend.HandleEvent(finger);
    SDL_Event second = finger;
    second.tfinger.fingerId = 8;  // a second finger does not move the pointer
    second.tfinger.x = 0.9f;
    backend.HandleEvent(second);
    eng.Frame(1.0f / 60);
    EXPECT_TRUE(input.ButtonDown(0));
    EXPECT_EQ(input.PointerPosition(), (Vec2{540, 480}));

    // Escape is the back key; F11 is the window's own and does not reach the game.
    backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_F11));
    backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_b));
    eng.Frame(1.0f / 60);
    EXPECT_TRUE(input.KeyDown("Escape"));
    EXPECT_TRUE(input.KeyDown("B"));
    EXPECT_FALSE(input.KeyDown("F11"));
}

struct FocusProbe : engine::Component {
    int lost = 0, gained = 0;
    void OnApplicationFocus(bool focused) override { ++(focused ? gained : lost); }
};

TEST(SdlBackendEvents, LosingFocusTellsTheGameAndPausesTheSoundUntilItComesBack) {
    engine::Engine eng;
    auto* probe = engine::CreateObject("Probe")->AddComponent<FocusProbe>();
    eng.Frame(1.0f / 60);
    engine::SdlBackend backend(eng);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    backend.HandleEvent(e);
    EXPECT_EQ(probe->lost, 1);
    EXPECT_TRUE(engine::Audio().IsOutputPaused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    backend.HandleEvent(e);
    EXPECT_EQ(probe->gained, 1);
    EXPECT_FALSE(engine::Audio().IsOutputPaused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    backend.HandleEvent(quit);
    EXPECT_TRUE(eng.QuitRequested());
}

}  // namespace
