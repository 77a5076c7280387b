// The looks chosen in the skin store are what the player sees: the game booted, a board, a nut
// skin and a background chosen by taps in the menu's store, Play, and the level drawn headless;
// pixels at known places of the board's rim, the background and a screw head match the chosen
// art rendered on its own, and not the first entry's.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/automation/script_driver.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#include "engine/backend/sdl/svg_texture_cache.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/screen.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/ui_script_commands.hpp"
#include "game/profile/game_manager.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "game/scenes/game_boot.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/menu/tutorial_handler.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/puzzle_scene.hpp"
#include "tests/support/level_one_check.hpp"

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

double Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

Rgb Mean(std::uint32_t (*at)(const void*, int, int), const void* source, int cx, int cy,
         int half) {
    Rgb sum;
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y) {
        for (int x = cx - half; x <= cx + half; ++x) {
            const std::uint32_t p = at(source, x, y);
            sum.r += (p >> 16) & 255;
            sum.g += (p >> 8) & 255;
            sum.b += p & 255;
            ++n;
        }
    }
    return {sum.r / n, sum.g / n, sum.b / n};
}

std::uint32_t FramePixel(const void* frame, int x, int y) {
    return static_cast<const engine::SoftwareFrame*>(frame)->PixelAt(x, y);
}

std::uint32_t BufferPixel(const void* buffer, int x, int y) {
    const auto* b = static_cast<const engine::PixelBuffer*>(buffer);
    if (x < 0 || y < 0 || x >= b->width || y >= b->height) return 0;
    return b->pixels[static_cast<std::size_t>(y * b->width + x)];
}

/// The mean colour of the art `name` drawn `width` x `height` pixels, around the point at the
/// fractions (fx, fy) of it.
Rgb ArtColour(engine::SvgTextureCache& cache, const char* name, float width, float height, float fx,
              float fy, int half) {
    const engine::SpritePtr sprite = engine::SpriteLibrary::Current()->Get(name);
    if (!sprite) return {};
    engine::SvgTextureCache::Request r;
    r.path = (std::filesystem::path(engine::SpriteLibrary::Current()->Folder()) / sprite->file).string();
    r.artSize = sprite->size;
    r.width = width;
    r.height = height;
    const engine::SvgTextureCache::Entry* e = cache.Get(r);
    if (!e || !e->pixels) return {};
    return Mean(BufferPixel, e->pixels.get(), static_cast<int>(fx * static_cast<float>(e->width)),
                static_cast<int>(fy * static_cast<float>(e->height)), half);
}

std::string ChosenLooksAreDrawn() {
    engine::Engine eng;
    engine::LogSink::SetEcho(false);
    engine::Screen::Reset();
    if (!game::Boot(eng).ok) return "the game did not boot";
    engine::ScriptDriver driver{eng, [&eng] { eng.Frame(1.0f / 60); }};
    game::RegisterScriptCommands(driver);
    engine::RegisterUiScriptCommands(driver);
    game::GameManager::SetBoardSkinUnlock(7);
    game::GameManager::SetNutSkinUnlock(7);
    game::GameManager::SetBgSkinUnlock(7);
    // Level 1's tutorial hand would cover the screw whose nut is compared.
    engine::Prefs().SetInt(game::kTutorialKey, 3);
    if (!eng.LoadSceneNow(game::kMainMenuScene)) return "no menu";
    eng.RunFor(0.2f);
    std::string problems;
    for (const char* step :
         {"skinStore", "BoardButton", "boardStoreSkinManager/Skin8", "NutButton",
          "nutStoreSkinManager/Skin7", "BgButton", "bgStoreSkinManager/Skin8", "CloseSkinStore",
          "play"}) {
        std::ostringstream out, err;
        driver.RunLine(std::string("click MainMenuManager/") + step, 1, out, err);
        problems += err.str();
    }
    eng.RunFor(1.5f);
    if (eng.ActiveSceneName() != game::kGameplayScene) return problems + "Play led nowhere\n";
    eng.RunFor(0.3f);

    engine::SoftwareFrame frame(1080, 1920);
    frame.Draw();
    engine::SvgTextureCache cache(nullptr, 64u << 20);
    struct Look {
        const char* what;
        Rgb seen;
        Rgb chosen;
        Rgb first;
    };
    std::vector<Look> looks;
    // One world unit is 100 pixels of the 1080 x 1920 frame, the camera at the origin.
    const auto px = [](float x) { return static_cast<int>(std::lround(540 + x * 100)); };
    const auto py = [](float y) { return static_cast<int>(std::lround(960 - y * 100)); };

    // The board's left rim half-way down: its border keeps the art's own scale.
    const Rgb rim = Mean(FramePixel, &frame, px(-4.9f) + 18, py(game::kBoardCenterY), 3);
    looks.push_back({"board", rim, ArtColour(cache, "board_slate", 960, 1280, 18.0f / 960, 0.5f, 3),
                     ArtColour(cache, "board_oak", 960, 1280, 18.0f / 960, 0.5f, 3)});
    // The background below the board, where nothing covers it: the art is drawn 1.2 times its
    // size around the screen's centre.
    const float artY = (1820 - 960) / 1.2f + 960;
    looks.push_back({"background", Mean(FramePixel, &frame, 540, 1820, 12),
                     ArtColour(cache, "bg_dusk", 1080, 1920, 0.5f, artY / 1920, 10),
                     ArtColour(cache, "bg_sky", 1080, 1920, 0.5f, artY / 1920, 10)});
    // A screw head's face between the arms of its cross: the head is drawn 72 pixels wide.
    auto screws = eng.FindObjectsOfType<game::ScrewHandler>();
    if (screws.empty()) return problems + "no screw in the level\n";
    const engine::Vec3 at = screws.front()->Owner()->GetTransform().Position();
    const float headX = 44.0f / 88, headY = 43.0f / 88, offset = 9.0f / 72;
    looks.push_back({"nut", Mean(FramePixel, &frame, px(at.x) + 9, py(at.y) + 9, 1),
                     ArtColour(cache, "screw_jade", 72, 72, headX + offset, headY + offset, 1),
                     ArtColour(cache, "screw_silver", 72, 72, headX + offset, headY + offset, 1)});

    for (const Look& l : looks) {
        const double toChosen = Distance(l.seen, l.chosen), toFirst = Distance(l.seen, l.first);
        // Close to the chosen art, and the test can tell it from the first entry's.
        if (toChosen > 45 || toFirst < 90) {
            problems += std::string(l.what) + ": seen (" + std::to_string(l.seen.r) + ", " +
                        std::to_string(l.seen.g) + ", " + std::to_string(l.seen.b) +
                        ") is " + std::to_string(toChosen) + " from the chosen art and " +
                        std::to_string(toFirst) + " from the first\n";
        }
    }
    eng.Shutdown();
    return problems;
}

TEST(SkinLooksInPlay, TheBoardNutAndBackgroundChosenInTheStoreAreDrawnInTheLevel) {
    test::ExpectNothingWrong(&ChosenLooksAreDrawn);
}

}  // namespace
