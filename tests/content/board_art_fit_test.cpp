// How the board pieces' art fits together once the game draws them at their world sizes: a seated
// screw head sits inside its plank, so the plank's wood and rounded end show around it, and the
// head and plank together hide the plank hole and the board hole under the screw.
//
// Checked on the game's own level 1, drawn headless in software. Booting the game configures
// process-wide tables (sorting and physics layers, word tables), so the check runs in a child
// process and leaves the rest of the suite as it found it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

using Pixel = std::pair<int, int>;

/// Whether two ARGB pixels differ enough to see (the edge pixels of overlapping pictures shift by
/// a few levels where their smoothing overlaps).
bool Visible(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        sum +=
            std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    }
    return sum > 24;
}

/// Screen pixels within `half` of `centre` that visibly change when `r` is switched off.
std::set<Pixel> OwnPixels(engine::SoftwareFrame& frame, engine::SpriteRenderer* r, Pixel centre,
                          int half) {
    frame.Draw();
    std::vector<std::uint32_t> with;
    for (int y = -half; y <= half; ++y) {
        for (int x = -half; x <= half; ++x) {
            with.push_back(frame.PixelAt(centre.first + x, centre.second + y));
        }
    }
    r->SetEnabled(false);
    frame.Draw();
    r->SetEnabled(true);
    std::set<Pixel> own;
    std::size_t i = 0;
    for (int y = -half; y <= half; ++y) {
        for (int x = -half; x <= half; ++x) {
            if (Visible(frame.PixelAt(centre.first + x, centre.second + y), with[i++])) {
                own.insert({centre.first + x, centre.second + y});
            }
        }
    }
    return own;
}

/// The enabled renderer drawing `sprite` nearest to `at` (world), within 0.05 units, or none.
engine::SpriteRenderer* RendererAt(engine::Engine& eng, const std::string& sprite,
                                   engine::Vec3 at) {
    for (engine::SpriteRenderer* r : eng.FindObjectsOfType<engine::SpriteRenderer>()) {
        if (!r->IsActiveAndEnabled() || !r->sprite || r->sprite->name != sprite) continue;
        const engine::Vec3 d = r->GetTransform().Position() - at;
        if (d.x * d.x + d.y * d.y < 0.05f * 0.05f) return r;
    }
    return nullptr;
}

/// Draws level 1 and returns what is wrong with how its seated screws fit (empty: nothing).
std::string CheckSeatedScrews() {
    std::ostringstream problems;
    engine::Engine eng;
    if (std::string failed = test::LoadLevelOne(eng); !failed.empty()) return failed;
    engine::SoftwareFrame frame(1080, 1920);
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return "no main camera";
    auto toScreen = [camera](engine::Vec3 world) {
        const engine::Vec3 s = camera->WorldToScreenPoint(world, {1080, 1920});
        return Pixel{static_cast<int>(s.x), static_cast<int>(s.y)};
    };

    engine::SpriteRenderer* plank = nullptr;
    for (engine::SpriteRenderer* r : eng.FindObjectsOfType<engine::SpriteRenderer>()) {
        if (r->IsActiveAndEnabled() && r->sprite && r->sprite->name == "plank") plank = r;
    }
    if (!plank) return "no plank";
    // Level 1's plank lies level, so its width runs down the screen.
    const engine::Vec3 plankAt = plank->GetTransform().Position();
    const std::set<Pixel> plankOwn = OwnPixels(frame, plank, toScreen(plankAt), 70);
    int plankTop = 1 << 20, plankBottom = -1;
    for (const Pixel& p : plankOwn) {
        plankTop = std::min(plankTop, p.second);
        plankBottom = std::max(plankBottom, p.second);
    }
    if (plankOwn.empty()) return "the plank draws nothing";

    int seated = 0;
    for (engine::SpriteRenderer* head : eng.FindObjectsOfType<engine::SpriteRenderer>()) {
        if (!head->IsActiveAndEnabled() || !head->sprite || head->sprite->name != "screw_silver") {
            continue;
        }
        ++seated;
        const engine::Vec3 at = head->GetTransform().Position();
        const Pixel c = toScreen(at);
        std::ostringstream where;
        where << "screw at " << at.x << ", " << at.y << ": ";
        int headTop = 1 << 20, headBottom = -1;
        for (const Pixel& p : OwnPixels(frame, head, c, 70)) {
            headTop = std::min(headTop, p.second);
            headBottom = std::max(headBottom, p.second);
        }
        if (headBottom < 0) {
            problems << where.str() << "its head draws nothing\n";
            continue;
        }
        // The plank's own wood shows above and below the head, across the screw's own column.
        bool above = false, below = false;
        for (const Pixel& p : OwnPixels(frame, plank, c, 70)) {
            if (p.first != c.first) continue;
            above = above || p.second < headTop;
            below = below || p.second > headBottom;
        }
        if (!above || !below) {
            problems << where.str() << "its head (rows " << headTop << " to " << headBottom
                     << ") is as wide as the plank (rows " << plankTop << " to " << plankBottom
                     << "); no wood shows around it\n";
        }
        for (const char* under : {"plank_hole", "hole"}) {
            engine::SpriteRenderer* r = RendererAt(eng, under, at);
            if (!r) {
                problems << where.str() << "no " << under << " under it\n";
                continue;
            }
            const std::size_t shows = OwnPixels(frame, r, c, 70).size();
            if (shows > 0) {
                problems << where.str() << shows << " pixels of the " << under
                         << " under it show past the head and the plank\n";
            }
        }
    }
    if (seated < 2) problems << seated << " seated screws\n";
    return problems.str();
}

TEST(BoardArtFit, SeatedScrewSitsInsideItsPlankAndHidesTheHolesUnderIt) {
    test::ExpectNothingWrong(CheckSeatedScrews);
}

}  // namespace
