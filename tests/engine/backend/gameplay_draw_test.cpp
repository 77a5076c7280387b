// The game's "Gameplay" scene on level 1, drawn headless in software: the board, each plank and
// each screw show up where the camera puts them (each one, taken away, changes its own spot).
//
// Booting the game configures process-wide tables (sorting and physics layers, word tables), so
// the check runs in a child process and leaves the rest of the suite as it found it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "engine/backend/sdl/png_file.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "tests/support/level_one_check.hpp"

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

/// Draws level 1 and returns what is wrong with the picture (empty: nothing).
std::string CheckLevelOne() {
    std::ostringstream problems;
    engine::Engine eng;
    if (std::string failed = test::LoadLevelOne(eng); !failed.empty()) return failed;
    engine::SoftwareFrame frame(1080, 1920);
    frame.Draw();

    // Not blank: a picture with many colours, not a cleared screen.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 1920; y += 16) {
        for (int x = 0; x < 1080; x += 16) colours.insert(frame.PixelAt(x, y));
    }
    if (colours.size() <= 200) problems << "only " << colours.size() << " colours\n";
    const std::string png =
        (std::filesystem::temp_directory_path() / "plankfall_gameplay_level1.png").string();
    std::string error;
    if (!engine::PngFile::Write(png, frame.Surface(), error)) problems << error << "\n";

    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return "no main camera";
    int boards = 0, planks = 0, screws = 0;
    for (engine::SpriteRenderer* r : eng.FindObjectsOfType<engine::SpriteRenderer>()) {
        if (!r->IsActiveAndEnabled() || !r->sprite || r->color.a <= 0) continue;
        const std::string& name = r->sprite->name;
        const bool board = StartsWith(name, "board_");
        const bool plank = name == "plank";
        const bool screw = StartsWith(name, "screw_") && !StartsWith(name, "screw_thread") &&
                           name != "screw_shadow";
        if (!board && !plank && !screw) continue;
        boards += board;
        planks += plank;
        screws += screw;
        // Around the middle of what it covers, on screen: a box of a quarter of its size.
        const engine::Rect b = r->WorldBounds();
        const engine::Vec3 c = camera->WorldToScreenPoint({b.Center().x, b.Center().y, 0});
        const engine::Vec3 corner = camera->WorldToScreenPoint({b.x, b.y, 0});
        const int hx = std::max(3, static_cast<int>(std::abs(c.x - corner.x) / 4));
        const int hy = std::max(3, static_cast<int>(std::abs(c.y - corner.y) / 4));
        std::vector<std::uint32_t> with;
        for (int y = -hy; y <= hy; ++y) {
            for (int x = -hx; x <= hx; ++x) {
                with.push_back(frame.PixelAt(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y));
            }
        }
        r->SetEnabled(false);
        frame.Draw();
        r->SetEnabled(true);
        std::size_t changed = 0, i = 0;
        for (int y = -hy; y <= hy; ++y) {
            for (int x = -hx; x <= hx; ++x) {
                changed += frame.PixelAt(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y) !=
                           with[i++];
            }
        }
        // Screws and planks lie partly under others; most of a board lies under nothing.
        if (changed <= with.size() / (board ? 3 : 5)) {
            problems << name << " at " << c.x << ", " << c.y << ": only " << changed << " of "
                     << with.size() << " pixels are its own\n";
        }
    }
    if (boards != 1) problems << boards << " boards\n";
    if (planks < 1) problems << "no plank\n";
    if (screws < 2) problems << screws << " screws\n";
    return problems.str();
}

TEST(GameplayDraw, LevelOneShowsItsBoardPlanksAndScrewsWhereTheCameraPutsThem) {
    test::ExpectNothingWrong(CheckLevelOne);
}

}  // namespace
