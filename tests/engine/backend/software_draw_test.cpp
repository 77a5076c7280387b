// Drawing through the software renderer: a small scene is drawn headless into memory and checked
// pixel by pixel where the camera puts each thing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/backend/sdl/png_file.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// In 8 bits this is 51, 102, 153, the numbers that the clear and blending tests expect.
constexpr Color kBackground{0.2f, 0.4f, 0.6f, 1};

// Signed ints, so that subtracting two channels can go below zero without wrapping.
struct Rgba {
    int r, g, b, a;
};
// Unpacks a pixel with alpha in the top byte, then red, green and blue: 0xFF336699 becomes 51,
// 102, 153 with alpha 255.
Rgba Split(std::uint32_t p) {
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
            static_cast<int>(p & 255), static_cast<int>(p >> 24)};
}
// Sum of the three colour differences, from 0 for equal colours to 765 for black against white.
// Alpha is left out.
int Difference(std::uint32_t a, std::uint32_t b) {
    const Rgba x = Split(a), y = Split(b);
    return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b);
}

/// An engine with the game's art, a camera showing 10.8 x 19.2 world units (one unit is 100
/// reference pixels) and a frame drawn at the reference size.
class SoftwareDraw : public ::testing::TestWithParam<engine::SoftwareFrame::Mode> {
  protected:
    // Runs before each test, with the engine member already built, so CreateObject() has an engine
    // to work in. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        // Screen and sorting layers are shared by the whole process, so settings from an earlier
        // test are cleared first.
        engine::Screen::Reset();
        engine::SortingLayers::Reset();
        std::string error;
        library =
            engine::SpriteLibrary::Load(PLANKFALL_TEST_CONTENT_DIR "/art/sprites.json", error);
        ASSERT_TRUE(library) << error;
        engine::SpriteLibrary::SetCurrent(library.get());
        auto* camObject = engine::CreateObject("Main Camera");
        camObject->GetTransform().SetPosition({0, 0, -10});
        camera = camObject->AddComponent<engine::Camera>();
        // Half the view height in world units: 19.2 units over 1920 pixels makes 100 pixels per
        // unit. World (2, 3) therefore lands at pixel (740, 660), since screen y counts downwards
        // from the top.
        camera->orthographicSize = 9.6f;
        camera->backgroundColor = kBackground;
        // The test parameter picks the drawing path, so each TEST_P body runs once per mode.
        frame = std::make_unique<engine::SoftwareFrame>(1080, 1920, GetParam());
        ASSERT_TRUE(frame->Ok());
    }
    // The library belongs to the fixture, so the global pointer to it is cleared before the
    // fixture is destroyed.
    void TearDown() override { engine::SpriteLibrary::SetCurrent(nullptr); }

    // Creates an object with the sprite's name, turned by the given degrees about z, and returns
    // its renderer so that a test can change tint, flip or layer before drawing.
    engine::SpriteRenderer* AddSprite(const char* name, Vec3 position, float degrees = 0) {
        auto* o = engine::CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles({0, 0, degrees});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = library->Get(name);
        return r;
    }
    // Samples near the top-left corner of the picture. Tests that compare with it must leave that
    // corner uncovered.
    std::uint32_t BackgroundPixel() const { return frame->PixelAt(2, 2); }
    /// The drawn pixel at a world point, through the camera.
    std::uint32_t At(Vec3 world) const {
        const Vec3 s = camera->WorldToScreenPoint(world, {1080, 1920});
        return frame->PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // A summed difference above 24 counts as drawn, which ignores slight rounding or faint edge
    // pixels. Checks for untouched background elsewhere use the stricter limit of 8.
    bool Drawn(Vec3 world) const { return Difference(At(world), BackgroundPixel()) > 24; }
    /// Pixels in a screen box that differ from the background.
    int InkIn(int x0, int y0, int x1, int y1) const {
        // x1 and y1 are excluded, so the box covers (x1 - x0) * (y1 - y0) pixels.
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                n += Difference(frame->PixelAt(x, y), BackgroundPixel()) > 24;
        }
        return n;
    }

    // Declared first, so it exists before the other members and is destroyed after them.
    engine::Engine eng;
    std::unique_ptr<engine::SpriteLibrary> library;
    engine::Camera* camera = nullptr;
    std::unique_ptr<engine::SoftwareFrame> frame;
};

TEST_P(SoftwareDraw, ClearsToTheCameraBackgroundAndDrawsSpritesWhereTheCameraPutsThem) {
    AddSprite("screw_gold", {2, 3, 0});
    AddSprite("hole", {-3, -5, 0});
    frame->Draw();
    const Rgba bg = Split(BackgroundPixel());
    EXPECT_NEAR(bg.r, 51, 1);
    EXPECT_NEAR(bg.g, 102, 1);
    EXPECT_NEAR(bg.b, 153, 1);
    // The gold head is warm and bright a quarter radius off its centre (the slot is dark).
    const Rgba gold = Split(At({2.2f, 3.0f, 0}));
    // The probe is 20 pixels to the right of the head's centre. Red well above blue tells gold
    // from the bluish background.
    EXPECT_GT(gold.r, gold.b + 40) << gold.r << "," << gold.g << "," << gold.b;
    EXPECT_TRUE(Drawn({-3, -5, 0}));
    // Just outside the sprites' boxes and in empty parts of the view: background.
    EXPECT_FALSE(Drawn({2.5f, 3, 0}));
    EXPECT_FALSE(Drawn({2, 3.5f, 0}));
    EXPECT_FALSE(Drawn({0, 0, 0}));
    EXPECT_FALSE(Drawn({-3, -5.45f, 0}));
    // Counts the sprites drawn in the last frame, so an extra or a missing one shows up even where
    // no pixel is probed.
    EXPECT_EQ(frame->Painter().LastStats().sprites, 2);
}

TEST_P(SoftwareDraw, TiltedCameraMovesTheSpriteToItsTurnedScreenPoint) {
    AddSprite("screw_silver", {3, 4, 0});
    camera->GetTransform().SetEulerAngles({0, 0, 30});
    frame->Draw();
    // Probes a quarter unit beside the screw's centre. Without the tilt that point would be at
    // pixel (865, 560); with the camera turned 30 degrees it moves to about (1021, 776).
    const Vec3 s = camera->WorldToScreenPoint({3.25f, 4, 0}, {1080, 1920});
    const Vec3 straight{540 + 325, 960 - 400, 0};
    // Makes sure the tilt really separates the two points, otherwise the last check could not tell
    // a tilted view from a straight one.
    ASSERT_GT(Vec2::Distance({s.x, s.y}, {straight.x, straight.y}), 100);
    EXPECT_TRUE(Drawn({3.25f, 4, 0}));
    EXPECT_GT(
        Difference(frame->PixelAt(static_cast<int>(s.x), static_cast<int>(s.y)), BackgroundPixel()),
        24);
    EXPECT_LT(Difference(frame->PixelAt(static_cast<int>(straight.x), static_cast<int>(straight.y)),
                         BackgroundPixel()),
              8);
}

TEST_P(SoftwareDraw, FlipMirrorsAboutThePivotAndRotationTurnsTheArt) {
    // The key's pivot sits a quarter from its left end: its blade reaches far to the right.
    auto* key = AddSprite("key", {0, 4, 0});
    auto* mirrored = AddSprite("key", {0, -4, 0});
    // Mirroring about the pivot sends the long blade to the left. The 0.7 unit probes sit 70
    // pixels either side of the pivot, where just one side is covered.
    mirrored->flipX = true;
    auto* turned = AddSprite("key", {-3, 0, 0}, 90);
    frame->Draw();
    EXPECT_TRUE(Drawn({0.7f, 4, 0}));
    EXPECT_FALSE(Drawn({-0.7f, 4, 0}));
    EXPECT_TRUE(Drawn({-0.7f, -4, 0}));
    EXPECT_FALSE(Drawn({0.7f, -4, 0}));
    // Turned a quarter counter-clockwise, the blade points up.
    EXPECT_TRUE(Drawn({-3, 0.7f, 0}));
    EXPECT_FALSE(Drawn({-3, -0.7f, 0}));
    // This is where the blade would be if the rotation had been ignored.
    EXPECT_FALSE(Drawn({-2.3f, 0, 0}));
    (void)key;
    (void)turned;
}

TEST_P(SoftwareDraw, TintMultipliesTheArtAndAlphaBlendsWithTheBackground) {
    auto* red = AddSprite("confetti", {-2, 0, 0});
    // Multiplying by pure red takes green and blue to nearly nothing, while the art's own red
    // remains.
    red->color = {1, 0, 0, 1};
    auto* faint = AddSprite("confetti", {2, 0, 0});
    faint->color = {1, 1, 1, 0.5f};
    auto* hidden = AddSprite("confetti", {0, 2, 0});
    hidden->color = {1, 1, 1, 0};
    frame->Draw();
    const Rgba r = Split(At({-2, 0, 0}));
    EXPECT_GT(r.r, 150);
    EXPECT_LT(r.g, 40);
    EXPECT_LT(r.b, 40);
    // Half white over the blue-grey background: halfway between.
    const Rgba f = Split(At({2, 0, 0}));
    // Half of 51 plus half of 255 is 153 for red, and blue comes to 204 in the same way. The wide
    // tolerance leaves room for art that is not pure white.
    EXPECT_NEAR(f.r, (51 + 255) / 2, 30);
    EXPECT_NEAR(f.b, (153 + 255) / 2, 30);
    EXPECT_FALSE(Drawn({0, 2, 0}));
}

TEST_P(SoftwareDraw, SlicedBoardFillsItsSizeAndKeepsItsRim) {
    auto* board = AddSprite("board_oak", {0, 0, 0});
    board->drawMode = engine::SpriteDrawMode::Sliced;
    // At 100 pixels per unit this is 800 x 400 pixels, with edges at x = -4 and 4 and y = -2 and
    // 2. The probes lie 5 pixels inside those edges and 10 pixels outside.
    board->size = {8, 4};  // wider and much flatter than the art (9.6 x 12.8)
    frame->Draw();
    // The rim reaches each edge of the drawn size (the corners are rounded).
    EXPECT_TRUE(Drawn({-3.95f, 0, 0}));
    EXPECT_TRUE(Drawn({3.95f, 0, 0}));
    EXPECT_TRUE(Drawn({0, 1.95f, 0}));
    EXPECT_TRUE(Drawn({0, -1.95f, 0}));
    EXPECT_TRUE(Drawn({-3.7f, 1.7f, 0}));
    EXPECT_TRUE(Drawn({0, 0, 0}));
    EXPECT_FALSE(Drawn({-4.1f, 0, 0}));
    EXPECT_FALSE(Drawn({0, 2.1f, 0}));
    EXPECT_FALSE(Drawn({0, -2.1f, 0}));
}

TEST_P(SoftwareDraw, DissolvePowerOneIsWholeZeroIsGoneAndHalfwayEatsPartOfTheArt) {
    auto area = [&](float power) {
        // A fresh engine for each call gives each power its own scene and camera, so boards from
        // earlier calls cannot add to the count. The frame is the fixture's and is drawn over
        // again.
        engine::Engine local;
        engine::CreateObject("cam")->AddComponent<engine::Camera>()->orthographicSize = 9.6f;
        engine::Camera::Main()->backgroundColor = kBackground;
        engine::Camera::Main()->GetTransform().SetPosition({0, 0, -10});
        auto* o = engine::CreateObject("board");
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = library->Get("board_walnut");
        r->GetMaterial().SetFloat("_DissolvePower", power);
        frame->Draw();
        // The box is 960 x 1280 pixels around the screen centre, 1228800 in total, so the minimum
        // of 900000 for a whole board is roughly three quarters of it.
        return InkIn(60, 320, 1020, 1600);
    };
    const int whole = area(1);
    const int half = area(0.5f);
    const int gone = area(0);
    EXPECT_GT(whole, 900000);
    EXPECT_EQ(gone, 0);
    // The limits are wide, from 20 to 80 percent of the whole board, because the test asks for a
    // partial dissolve and not for an exact share.
    EXPECT_GT(half, whole / 5);
    EXPECT_LT(half, whole * 4 / 5);
}

TEST_P(SoftwareDraw, LiveParticlesAreDrawnAsDots) {
    auto* o = engine::CreateObject("Sparks");
    o->GetTransform().SetPosition({-2, -6, 0});
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->burstCount = 20;
    // With no speed the particles stay on the emitter, so the pixel at its position must show
    // them. Both colour keys are the same yellow, so their age does not matter.
    ps->startSpeed = {0, 0};
    ps->startSize = {0.3f, 0.3f};
    ps->colorOverLifetime = {{0, Color{1, 1, 0, 1}}, {1, Color{1, 1, 0, 1}}};
    ps->Play();
    // No engine frame runs between Play() and this draw, so the burst has to be alive at once.
    frame->Draw();
    EXPECT_EQ(frame->Painter().LastStats().particles, 20);
    const Rgba p = Split(At({-2, -6, 0}));
    EXPECT_GT(p.r, 200);
    EXPECT_GT(p.g, 200);
    EXPECT_LT(p.b, 60);
}

TEST_P(SoftwareDraw, LaterSortingLayersDrawOnTop) {
    // The sprite meant to be on top is created first. If creation order decided, green would cover
    // red.
    auto* top = AddSprite("confetti", {0, 0, 0});
    top->color = {1, 0, 0, 1};
    top->SetSortingLayerName("Screw");
    auto* bottom = AddSprite("confetti", {0, 0, 0});
    bottom->color = {0, 1, 0, 1};
    bottom->SetSortingLayerName("Board");
    frame->Draw();
    const Rgba p = Split(At({0, 0, 0}));
    EXPECT_GT(p.r, 150);
    EXPECT_LT(p.g, 60);
}

/// An overlay canvas with one widget stretched over a reference-pixel box (top-left x, y).
engine::RectTransform* Widget(engine::SceneObject* parent, float x, float y, float w, float h) {
    engine::RectTransform* rt = engine::CreateUiObject("Widget", parent);
    // Both anchors sit at the parent's top-left corner, so sizeDelta is the full size. Interface y
    // points up, hence the minus sign below: a box at (100, 200) gets the anchored position (100,
    // -200).
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = {w, h};
    rt->SetAnchoredPosition({x, -y});
    return rt;
}

TEST_P(SoftwareDraw, FilledImagesDrawOnlyTheirFilledPart) {
    auto* canvasObject = engine::CreateObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    struct Case {
        engine::FillMethod method;
        int origin;
        float amount;
        // Sample points relative to the widget's top-left (0..1) that must and must not be drawn.
        Vec2 inside, outside;
    };
    // The sample points count y downwards. Filling 0.3 from the right covers x from 0.7 to 1, so
    // 0.9 is inside and 0.5 is outside.
    const Case cases[] = {
        {engine::FillMethod::Horizontal,
         engine::FillOrigin::Left,
         0.5f,
         {0.25f, 0.5f},
         {0.75f, 0.5f}},
        {engine::FillMethod::Horizontal,
         engine::FillOrigin::Right,
         0.3f,
         {0.9f, 0.5f},
         {0.5f, 0.5f}},
        {engine::FillMethod::Vertical,
         engine::FillOrigin::Bottom,
         0.5f,
         {0.5f, 0.75f},
         {0.5f, 0.25f}},
        // A quarter turn clockwise from the top covers the top-right quarter only.
        {engine::FillMethod::Radial360,
         engine::FillOrigin::RadialTop,
         0.25f,
         {0.75f, 0.25f},
         {0.25f, 0.25f}},
    };
    std::vector<std::pair<engine::RectTransform*, const Case*>> widgets;
    float y = 100;
    for (const Case& c : cases) {
        engine::RectTransform* rt = Widget(canvasObject, 100, y, 400, 200);
        auto* image = rt->Owner()->AddComponent<engine::Image>();
        // With no sprite the image is a plain white rectangle, which lets the check below ask for
        // exact white.
        image->sprite = nullptr;
        image->color = {1, 1, 1, 1};
        image->type = engine::ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        widgets.push_back({rt, &c});
        // Each widget is 200 pixels tall, so a step of 300 leaves 100 pixels of background between
        // neighbours. The checking loop restarts at 100 and must use the same step.
        y += 300;
    }
    frame->Draw();
    y = 100;
    for (const Case& c : cases) {
        // Turns a fraction of the widget into a pixel: (0.25, 0.5) in the first one gives (200,
        // 200).
        auto px = [&](Vec2 f) {
            return frame->PixelAt(static_cast<int>(100 + f.x * 400),
                                  static_cast<int>(y + f.y * 200));
        };
        EXPECT_EQ(px(c.inside) & 0xFFFFFF, 0xFFFFFFu)
            << "fill method " << static_cast<int>(c.method);
        EXPECT_LT(Difference(px(c.outside), BackgroundPixel()), 8)
            << "fill method " << static_cast<int>(c.method);
        y += 300;
    }
}

TEST_P(SoftwareDraw, ScrollViewClipsItsContentToTheViewport) {
    auto* canvasObject = engine::CreateObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    engine::RectTransform* view = Widget(canvasObject, 200, 400, 600, 400);
    auto* scroll = view->Owner()->AddComponent<engine::ScrollRect>();
    // The viewport spans x 200 to 800 and y 400 to 800; this content spans 100 to 900 and 300 to
    // 1500. The four outside probes all lie on the content, so they would be magenta without the
    // clip.
    engine::RectTransform* content = Widget(view->Owner(), -100, -100, 800, 1200);
    scroll->content = content;
    auto* image = content->Owner()->AddComponent<engine::Image>();
    image->color = {1, 0, 1, 1};
    frame->Draw();
    EXPECT_EQ(frame->PixelAt(500, 600) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(frame->PixelAt(205, 405) & 0xFFFFFF, 0xFF00FFu);
    // The content reaches past the viewport on every side; nothing shows there.
    EXPECT_LT(Difference(frame->PixelAt(150, 600), BackgroundPixel()), 8);
    EXPECT_LT(Difference(frame->PixelAt(500, 350), BackgroundPixel()), 8);
    EXPECT_LT(Difference(frame->PixelAt(500, 850), BackgroundPixel()), 8);
    EXPECT_LT(Difference(frame->PixelAt(850, 600), BackgroundPixel()), 8);
}

TEST_P(SoftwareDraw, SlicedPanelImageKeepsItsFrameAtEverySize) {
    auto* canvasObject = engine::CreateObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    engine::RectTransform* rt = Widget(canvasObject, 100, 200, 880, 300);
    auto* image = rt->Owner()->AddComponent<engine::Image>();
    image->sprite = library->Get("panel");
    image->type = engine::ImageType::Sliced;
    frame->Draw();
    // The cream face fills the middle; the orange frame runs along the edge.
    const Rgba face = Split(frame->PixelAt(540, 350));
    // 12 pixels below the panel's top edge at y = 200, in the frame. Comparing summed brightness
    // avoids tying the test to exact art colours.
    const Rgba rim = Split(frame->PixelAt(540, 212));
    EXPECT_GT(face.r + face.g + face.b, rim.r + rim.g + rim.b);
    // This probe and the next lie 5 pixels above the top edge and 5 pixels past the right edge at
    // x = 980.
    EXPECT_LT(Difference(frame->PixelAt(540, 195), BackgroundPixel()), 8);
    EXPECT_LT(Difference(frame->PixelAt(985, 350), BackgroundPixel()), 8);
}

TEST_P(SoftwareDraw, ScreenshotPngHoldsTheDrawnPixels) {
    auto* r = AddSprite("confetti", {0, 0, 0});
    r->color = {0, 1, 0, 1};
    // Both drawing paths run this test, possibly at the same time: each writes its own file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("plankfall_software_draw_test_" + std::to_string(::getpid()) + "_" +
                               std::to_string(static_cast<int>(GetParam())) + ".png"))
                                 .string();
    std::string error;
    ASSERT_TRUE(frame->DrawAndSave(path, error)) << error;
    SDL_Surface* png = engine::PngFile::Read(path, error);
    ASSERT_NE(png, nullptr) << error;
    EXPECT_EQ(png->w, 1080);
    EXPECT_EQ(png->h, 1920);
    // Two points lie on the green sprite at the centre and two on bare background, so both kinds
    // of pixel are compared.
    for (Vec2 p : {Vec2{540, 960}, Vec2{2, 2}, Vec2{1000, 1800}, Vec2{545, 955}}) {
        // Steps by pitch in bytes, because a surface row may be longer than its visible pixels.
        const auto* row =
            static_cast<const std::uint8_t*>(png->pixels) + static_cast<int>(p.y) * png->pitch;
        // The saved picture is expected to be opaque, so the frame's alpha is forced to 255 before
        // comparing.
        EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(row)[static_cast<int>(p.x)],
                  frame->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y)) | 0xFF000000u);
    }
    SDL_FreeSurface(png);
    std::filesystem::remove(path);
    // A folder that does not exist is a clear failure, not a crash.
    EXPECT_FALSE(frame->DrawAndSave("/nonexistent-folder/x.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

TEST_P(SoftwareDraw, AFrameDrawnAgainRendersNoArtOrTextAgain) {
    AddSprite("board_cherry", {0, 0, 0});
    AddSprite("screw_blue", {1, 1, 0});
    frame->Draw();
    const std::size_t art = frame->Painter().Art().RenderCount();
    // One render for the board and one for the screw. The further draws must find both in the
    // cache.
    EXPECT_EQ(art, 2u);
    for (int i = 0; i < 3; ++i) frame->Draw();
    EXPECT_EQ(frame->Painter().Art().RenderCount(), art);
}

TEST_P(SoftwareDraw, ArtCacheEvictsTheLeastRecentlyUsedOverItsCapButNotThisFramesArt) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        // 256 KB holds a few 128 x 128 icons (64 KB each).
        engine::SvgTextureCache cache(renderer, 256 * 1024);
        auto request = [&](const char* name) {
            engine::SvgTextureCache::Request r;
            r.path = library->Folder() + "/" + library->Get(name)->file;
            r.artSize = library->Get(name)->artSize;
            r.width = r.height = 128;
            return cache.Get(r);
        };
        const char* icons[] = {"icon_star",  "icon_timer", "icon_gift", "icon_trophy",
                               "icon_pause", "icon_play",  "icon_home", "icon_settings"};
        for (const char* icon : icons) {
            // Starting a new frame for each icon releases the earlier ones for eviction, since art
            // used in the current frame is kept.
            cache.BeginFrame();
            ASSERT_NE(request(icon), nullptr) << icon;
            EXPECT_LE(cache.Bytes(), 256u * 1024);
        }
        // An icon takes 128 * 128 * 4 = 65536 bytes, so four fill the cap exactly. The survivors
        // are the last four requested: pause, play, home and settings.
        EXPECT_EQ(cache.Count(), 4u);
        // The newest are still there (no new render); the oldest was dropped and renders again.
        const std::size_t renders = cache.RenderCount();
        cache.BeginFrame();
        request("icon_settings");
        EXPECT_EQ(cache.RenderCount(), renders);
        request("icon_star");
        EXPECT_EQ(cache.RenderCount(), renders + 1);
        // Everything one frame uses stays, even past the cap.
        cache.BeginFrame();
        for (const char* icon : icons) ASSERT_NE(request(icon), nullptr);
        // All eight were requested within one frame, so none may be dropped, although together
        // they take 512 KB, twice the cap.
        EXPECT_EQ(cache.Count(), 8u);
        EXPECT_GT(cache.Bytes(), 256u * 1024);
    }
    // The block above has ended by now, so the cache is destroyed before the renderer it was
    // given, and the renderer before the surface it draws to.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST_P(SoftwareDraw, PrefetchRendersAFramesNewPicturesOnceAndLeavesBadFilesToGet) {
    // No renderer is given, so this test works on the rendered pixels alone. The 64 MB cap is far
    // above what these pictures need, which keeps eviction out of the counts.
    engine::SvgTextureCache cache(nullptr, 64u << 20);
    auto request = [&](const char* name, float px) {
        engine::SvgTextureCache::Request r;
        r.path = library->Folder() + "/" + library->Get(name)->file;
        r.artSize = library->Get(name)->artSize;
        r.width = r.height = px;
        return r;
    };
    std::vector<engine::SvgTextureCache::Request> wanted{
        request("icon_star", 96), request("icon_timer", 96), request("board_cherry", 700),
        request("icon_star", 96),  // the same picture twice is rendered once
        request("icon_gift", 64)};
    engine::SvgTextureCache::Request missing = request("icon_home", 64);
    missing.path = library->Folder() + "/no_such_picture.svg";
    wanted.push_back(missing);
    // Cleared before Prefetch(), so the error count further down covers both the prefetch and the
    // later Get() calls.
    engine::LogSink::Clear();
    cache.Prefetch(wanted);
    // Six requests, less the repeated star and the missing file, leave four. A picture that fails
    // to load counts neither as a render nor as an entry.
    EXPECT_EQ(cache.RenderCount(), 4u);
    EXPECT_EQ(cache.Count(), 4u);
    // The missing file is about to log an error on purpose, so echoing is off while the requests
    // are read back.
    engine::LogSink::SetEcho(false);
    for (const auto& r : wanted) {
        const bool bad = r.path == missing.path;
        EXPECT_EQ(cache.Get(r) == nullptr, bad) << r.path;
    }
    engine::LogSink::SetEcho(true);
    EXPECT_EQ(cache.RenderCount(), 4u);  // all from the prefetch
    EXPECT_EQ(engine::LogSink::CountContaining("no_such_picture.svg", engine::LogLevel::Error), 1u);
    // A prefetched picture is the one Get() would have made.
    engine::SvgTextureCache plain(nullptr, 64u << 20);
    // Index 2 is the 700 pixel board, the largest picture requested. One copy comes from the
    // prefetch and the other is rendered by Get() in a cache of its own.
    const auto* a = cache.Get(wanted[2]);
    const auto* b = plain.Get(wanted[2]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pixels->pixels, b->pixels->pixels);
    EXPECT_EQ(a->opaque, b->opaque);
}

// Both ways of drawing in software must give the same picture: the compositor (screenshots,
// headless) and SDL's software renderer (a window without a GPU).
INSTANTIATE_TEST_SUITE_P(Paths, SoftwareDraw,
                         ::testing::Values(engine::SoftwareFrame::Mode::Compositor,
                                           engine::SoftwareFrame::Mode::SdlRenderer),
                         [](const auto& info) {
                             // These strings end the test names, as in
                             // Paths/SoftwareDraw.LiveParticlesAreDrawnAsDots/Compositor.
                             // GoogleTest needs them to be unique and free of spaces and
                             // punctuation.
                             return info.param == engine::SoftwareFrame::Mode::Compositor
                                        ? std::string("Compositor")
                                        : std::string("SdlRenderer");
                         });

// Rounding sizes up to shared buckets lets slightly different sizes use one rendered picture. For
// example 89 becomes 92, 1080 becomes 1088 (17 * 64), and 1921 becomes 1984 (31 * 64), while 1920
// is already a multiple of 64 and stays.
TEST(SvgTextureCacheSizes, BucketsRoundUpByAtMostASixteenth) {
    struct Case {
        float px;
        int bucket;
    };
    const Case cases[] = {{0.2f, 1}, {7, 7},     {16, 16},     {17, 18},     {88, 88},
                          {89, 92},  {100, 100}, {1080, 1088}, {1920, 1920}, {1921, 1984}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::SvgTextureCache::BucketSize(c.px), c.bucket) << c.px;
    }
    // The step of 7.3 tries many fractional sizes between the hand-picked ones.
    for (float px = 1; px < 4000; px += 7.3f) {
        const int b = engine::SvgTextureCache::BucketSize(px);
        // A bucket below the requested size would mean enlarging the picture when it is drawn.
        EXPECT_GE(b, px);
        // One sixteenth is 0.0625; the extra 2 pixels leave room for whole-number rounding at
        // small sizes, where a sixteenth is less than a pixel.
        EXPECT_LE(b, px * 1.0625f + 2) << px;
    }
}

}  // namespace
