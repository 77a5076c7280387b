#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

struct CameraCase {
    const char* what;
    float angleDeg;
    Vec2 window;
    Vec3 screen;
    Vec2 world;  // worked out by hand from the camera below
};

// Camera at (2, -1, -10), half height 5. The view's centre is the camera; a screen point maps to
// (x, y) in view units, then turns by the camera's angle about z.
const CameraCase kCases[] = {
    // 1080 x 1920: half width 5 * 1080 / 1920 = 2.8125. Top-left pixel = view (-2.8125, 5);
    // turned 90 degrees: (-5, -2.8125).
    {"portrait, 90 deg, top-left", 90, {1080, 1920}, {0, 0, 0}, {2 - 5, -1 - 2.8125f}},
    // Top middle = view (0, 5); turned 30 degrees: (-2.5, 4.3301).
    {"portrait, 30 deg, top middle", 30, {1080, 1920}, {540, 0, 0}, {2 - 2.5f, -1 + 4.3301270f}},
    // Bottom-right quarter point (810, 1440) = view (1.40625, -2.5); turned -45 degrees:
    // (x cos45 + y sin45, -x sin45 + y cos45) = (-0.7734, -2.7621).
    {"portrait, -45 deg, lower right",
     -45,
     {1080, 1920},
     {810, 1440, 0},
     {2 - 0.7733980f, -1 - 2.7621359f}},
    // 800 x 600: half width 5 * 800 / 600 = 6.6667. Right middle = view (6.6667, 0); turned 90
    // degrees: (0, 6.6667).
    {"landscape, 90 deg, right middle", 90, {800, 600}, {800, 300, 0}, {2, -1 + 6.6666667f}},
    // Top-left = view (-6.6667, 5); turned 30 degrees: (-8.2735, 0.9968).
    {"landscape, 30 deg, top-left", 30, {800, 600}, {0, 0, 0}, {2 - 8.2735027f, -1 + 0.9967940f}},
    // The centre is the camera whatever the angle.
    {"landscape, 123 deg, centre", 123, {800, 600}, {400, 300, 0}, {2, -1}},
};

TEST(Camera, RotatedCameraMapsScreenPointsToWorldAndBackForTwoWindowSizes) {
    engine::Engine eng;
    auto* obj = engine::CreateObject("Main Camera");
    auto* cam = obj->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;
    obj->GetTransform().SetPosition({2, -1, -10});
    for (const CameraCase& c : kCases) {
        SCOPED_TRACE(c.what);
        obj->GetTransform().SetEulerAngles({0, 0, c.angleDeg});
        const Vec3 world = cam->ScreenToWorldPoint(c.screen, c.window);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        const Vec3 back = cam->WorldToScreenPoint({c.world.x, c.world.y, 0}, c.window);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(back.z, 10, 1e-5f) << "z is the distance in front of the camera";
    }
}

TEST(Camera, ViewCornersSpanTheTurnedView) {
    engine::Engine eng;
    auto* obj = engine::CreateObject("Main Camera");
    auto* cam = obj->AddComponent<engine::Camera>();
    cam->orthographicSize = 4;
    obj->GetTransform().SetEulerAngles({0, 0, 90});
    // 2 x 1 window: half width 8, half height 4; turned 90 degrees the view stands upright.
    const engine::Rect bounds = cam->ViewBounds({200, 100});
    EXPECT_NEAR(bounds.width, 8, 1e-4f);
    EXPECT_NEAR(bounds.height, 16, 1e-4f);
    EXPECT_NEAR(bounds.Center().x, 0, 1e-4f);
}

TEST(Camera, MainIsTheFirstActiveEnabledMainCamera) {
    engine::Engine eng;
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    auto* first = engine::CreateObject("First")->AddComponent<engine::Camera>();
    auto* second = engine::CreateObject("Second")->AddComponent<engine::Camera>();
    auto* ui = engine::CreateObject("UiCam")->AddComponent<engine::Camera>();
    ui->isMainCamera = false;
    EXPECT_EQ(engine::Camera::Main(), first);
    first->Owner()->SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr) << "a camera not marked main is never Main()";
    first->Owner()->SetActive(true);
    engine::Destroy(first->Owner());
    EXPECT_EQ(engine::Camera::Main(), nullptr) << "a camera being destroyed is not Main()";
    eng.FlushForTest();
    second->SetEnabled(true);
    EXPECT_EQ(engine::Camera::Main(), second);
}

}  // namespace
