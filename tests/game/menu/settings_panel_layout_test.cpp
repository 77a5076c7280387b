// The settings piece as a player sees it in a 540 x 960 window (half the reference layout):
// every word fits its widget in every language, is big enough to read, every control can be
// pressed, and a switch that is off looks off.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_measurer.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_script_commands.hpp"
#include "game/menu/setting_handler.hpp"
#include "game/menu/word_table_check.hpp"
#include "game/scenes/settings_panel_builder.hpp"
#include "game/scenes/sound_manager_builder.hpp"
#include "tests/engine/ui/ui_test_support.hpp"
#include "tests/game/menu/menu_test_support.hpp"
#include "tests/game/menu/text_fit_check.hpp"
#include "tests/game/profile/profile_test_support.hpp"

#ifdef PLANKFALL_HAVE_SDL
#include "engine/backend/sdl/sdl_text_measurer.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#endif

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class SettingsPanelLayout : public profile_test::CleanPrefs {
  protected:
    void SetUp() override {
        profile_test::CleanPrefs::SetUp();
#ifdef PLANKFALL_HAVE_SDL
        // Measure with the fonts the window draws with, so "fits" means what a player sees.
        engine::SdlTextMeasurer::Install();
#endif
        std::string error;
        art = engine::SpriteLibrary::Load(PLANKFALL_TEST_CONTENT_DIR "/art/sprites.json", error);
        ASSERT_TRUE(art) << error;
        engine::SpriteLibrary::SetCurrent(art.get());
        engine::RegisterUiScriptCommands(driver);
        game::CreateSoundManager(eng, &menu_test::GameClips());
        canvas = uitest::MakeCanvas("Canvas");
        handler = game::BuildSettingsPanel(canvas->Owner());
        eng.Frame(1.0f / 60);
    }
    void TearDown() override {
        engine::SpriteLibrary::SetCurrent(nullptr);
        engine::TextMeasurer::Set(nullptr);
        profile_test::CleanPrefs::TearDown();
    }
    std::string Run(const std::string& line) {
        std::ostringstream out, err;
        driver.RunLine(line, 1, out, err);
        return err.str();
    }

    uitest::ScreenSize screen{kWidth, kHeight};
    menu_test::WordTablesScope wordTables;
    menu_test::MixerScope audio;
    engine::Engine eng;
    engine::ScriptDriver driver{eng, [this] { eng.Frame(1.0f / 60); }};
    std::unique_ptr<engine::SpriteLibrary> art;
    engine::Canvas* canvas = nullptr;
    game::SettingHandler* handler = nullptr;
};

TEST_F(SettingsPanelLayout, EveryWordFitsOnOneLineAndReadsInEveryLanguage) {
    // The panel's title and button, a name for each language and the list's title.
    ASSERT_GE(eng.FindObjectsOfType<engine::Text>(true).size(),
              2u + game::kLanguageCodes.size() + 1);
    for (int language = 0; language < static_cast<int>(game::kLanguageCodes.size()); ++language) {
        const std::string code(game::kLanguageCodes[language]);
        menu_test::WordTables().SetLanguage(language);
        menu_test::WordTables().Refresh();
        menu_test::TextFitCheck fit;
        handler->EnableSettingPanel(true);
        fit.CheckShown(eng, code + " settings");
        handler->LanguagaSelectionPanel->SetActive(true);
        fit.CheckShown(eng, code + " language list");
        for (const engine::Text* t : eng.FindObjectsOfType<engine::Text>()) {
            EXPECT_EQ(t->Layout().size(), 1u) << code << " '" << t->text << "'";
        }
        handler->LanguagaSelectionPanel->SetActive(false);
        handler->EnableSettingPanel(false);
        fit.ExpectEveryTextSeen(eng);
    }
}

TEST_F(SettingsPanelLayout, EveryControlCanBePressedInTheSmallWindow) {
    EXPECT_EQ(Run("click settingBtn"), "");
    // The open panel's backdrop covers the settings button and the menu under it.
    EXPECT_NE(Run("click settingBtn").find("covered"), std::string::npos);
    for (const char* path : {"musicToggle", "soundToggle", "vibrationToggle"}) {
        EXPECT_EQ(Run(std::string("toggle ") + path + " off"), "") << path;
        EXPECT_EQ(Run(std::string("toggle ") + path + " on"), "") << path;
    }
    EXPECT_EQ(Run("click languageSelectionBtn"), "");
    // The panel's own controls are under the list now.
    EXPECT_NE(Run("click closeBtn"), "");
    for (std::string_view code : game::kLanguageCodes) {
        const std::string path = "languageToggles/" + std::string(code);
        EXPECT_EQ(Run("toggle " + path + " on"), "") << path;
        EXPECT_TRUE(eng.Find(path)->GetComponent<engine::Toggle>()->IsOn()) << path;
    }
    EXPECT_EQ(menu_test::WordTables().CurrentLanguage(),
              static_cast<int>(game::kLanguageCodes.size()) - 1);
    EXPECT_EQ(Run("click languageselectionClosebtn"), "");
    EXPECT_EQ(Run("click closeBtn"), "");
    EXPECT_EQ(Run("click settingBtn"), "");
}

#ifdef PLANKFALL_HAVE_SDL
int Spread(std::uint32_t p) {
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    return std::max({r, g, b}) - std::min({r, g, b});
}

TEST_F(SettingsPanelLayout, ASwitchThatIsOffIsDrawnGreyUnderItsGlyph) {
    engine::SoftwareFrame frame(kWidth, kHeight);
    ASSERT_TRUE(frame.Ok());
    EXPECT_EQ(Run("click settingBtn"), "");
    EXPECT_EQ(Run("wait 0.3"), "");  // the panel's opening pop
    auto* rt = eng.Find("musicToggle")->GetComponent<engine::RectTransform>();
    // Off the glyph, inside the round face: a third of the way from the centre to the edge.
    const engine::Rect r = rt->ScreenRect();
    const int x = static_cast<int>(r.x + r.width * 0.5f);
    const int y = static_cast<int>(r.y + r.height * 0.85f);

    frame.Draw();
    const std::uint32_t on = frame.PixelAt(x, y);
    EXPECT_EQ(Run("toggle musicToggle off"), "");
    frame.Draw();
    const std::uint32_t off = frame.PixelAt(x, y);
    EXPECT_GT((on >> 8) & 255, (on >> 16) & 255) << std::hex << on;  // green face
    EXPECT_GT(Spread(on), 60) << std::hex << on;
    EXPECT_LT(Spread(off), 30) << std::hex << off;  // grey overlay
    EXPECT_EQ(Run("toggle musicToggle on"), "");
    frame.Draw();
    EXPECT_EQ(frame.PixelAt(x, y), on);
}
#endif

}  // namespace
