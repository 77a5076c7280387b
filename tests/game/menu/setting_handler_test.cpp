#include "game/menu/setting_handler.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_script_commands.hpp"
#include "game/menu/settings_script_commands.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/menu/text_info.hpp"
#include "game/profile/game_manager.hpp"
#include "game/scenes/settings_panel_builder.hpp"
#include "game/scenes/sound_manager_builder.hpp"
#include "tests/engine/ui/ui_test_support.hpp"
#include "tests/game/menu/menu_test_support.hpp"
#include "tests/game/profile/profile_test_support.hpp"

namespace {

using game::GameManager;
using game::SettingHandler;
using menu_test::Starts;
using menu_test::Volume;

constexpr float kMuted = -80;

/// The long-lived router made first, as the start of the game does, then a "Menu" scene holding
/// the settings piece on a canvas. The window is 540 x 960, half the reference layout.
struct SettingsScene {
    SettingsScene() {
        engine::RegisterUiScriptCommands(driver);
        game::RegisterSettingsScriptCommands(driver);
        game::CreateSoundManager(eng, &menu_test::GameClips());
        eng.RegisterScene("Menu", [this] {
            engine::Canvas* canvas = uitest::MakeCanvas("Canvas");
            handler = game::BuildSettingsPanel(canvas->Owner());
        });
        eng.RegisterScene("Gameplay", [] {});
        LoadMenu();
    }
    void LoadMenu() {
        EXPECT_TRUE(eng.LoadSceneNow("Menu"));
        eng.Frame(1.0f / 60);
    }
    /// Runs one script line; fails the test on an error.
    void Run(const std::string& line) {
        std::ostringstream out, err;
        EXPECT_EQ(driver.RunLine(line, 1, out, err), -1) << line << ": " << err.str();
    }
    std::string TextAt(const std::string& path) {
        std::string error;
        const auto v = driver.Evaluate("text:" + path, error);
        EXPECT_TRUE(v.has_value()) << path << " " << error;
        return v && v->is_string() ? v->get<std::string>() : std::string();
    }
    nlohmann::json Print(const std::string& what) {
        std::string error;
        const auto v = driver.Evaluate(what, error);
        return v ? *v : nlohmann::json();
    }
    engine::Graphic* Overlay(engine::Toggle* toggle) { return toggle->targetGraphic.Get(); }

    uitest::ScreenSize screen{540, 960};
    menu_test::WordTablesScope wordTables;  // in English, as a fresh run starts
    menu_test::MixerScope audio;
    engine::Engine eng;
    engine::ScriptDriver driver{eng, [this] { eng.Frame(1.0f / 60); }};
    SettingHandler* handler = nullptr;
};

std::string Word(int language, const char* id) {
    return std::string(menu_test::WordTables().OwnText(language, id).value_or("?"));
}

class Settings : public profile_test::CleanPrefs {};

TEST_F(Settings, TheStartAppliesTheStoredSwitchesSilentlyAndPlaysToggleOnOnce) {
    struct Case {
        std::optional<int> music, sound, vibration, language;  // none: a fresh profile
        bool musicOn, soundOn, vibrationOn;
        int expectedLanguage;
    };
    const Case cases[] = {
        {{}, {}, {}, {}, true, true, true, 0},
        {0, 1, 0, 6, false, true, false, 6},
        {1, 0, 1, 10, true, false, true, 10},
        {0, 0, 0, 1, false, false, false, 1},
    };
    for (const Case& c : cases) {
        engine::Prefs().DeleteAll();
        if (c.music) engine::Prefs().SetInt("UseMusic", *c.music);
        if (c.sound) engine::Prefs().SetInt("UseSound", *c.sound);
        if (c.vibration) engine::Prefs().SetInt("UseVibration", *c.vibration);
        if (c.language) engine::Prefs().SetInt("CurrentLanguage", *c.language);
        SettingsScene s;
        SettingHandler& h = *s.handler;
        const std::string where = "case with language " + std::to_string(c.expectedLanguage);

        EXPECT_EQ(h.musicToggle->IsOn(), c.musicOn) << where;
        EXPECT_EQ(h.soundToggle->IsOn(), c.soundOn) << where;
        EXPECT_EQ(h.vibrationToggle->IsOn(), c.vibrationOn) << where;
        EXPECT_EQ(GameManager::UseMusic(), c.musicOn) << where;
        EXPECT_FLOAT_EQ(Volume(s.audio.mixer, "Bgs"), c.musicOn ? h.bgDefaultValue : kMuted);
        EXPECT_FLOAT_EQ(Volume(s.audio.mixer, "Sfxs"), c.soundOn ? h.sfxDeafultValue : kMuted);
        EXPECT_FLOAT_EQ(Volume(s.audio.mixer, "UI"), c.soundOn ? h.UiDefaultValue : kMuted);
        EXPECT_FLOAT_EQ(s.Overlay(h.musicToggle.Get())->color.a, c.musicOn ? 0 : 1) << where;
        EXPECT_FLOAT_EQ(s.Overlay(h.soundToggle.Get())->color.a, c.soundOn ? 0 : 1) << where;
        EXPECT_FLOAT_EQ(s.Overlay(h.vibrationToggle.Get())->color.a, c.vibrationOn ? 0 : 1);

        EXPECT_EQ(menu_test::WordTables().CurrentLanguage(), c.expectedLanguage);
        EXPECT_EQ(s.Print("language"), c.expectedLanguage);
        EXPECT_EQ(h.currentLanguageIndex, c.expectedLanguage);
        for (std::size_t i = 0; i < h.languageToggles.size(); ++i) {
            EXPECT_EQ(h.languageToggles[i]->IsOn(), static_cast<int>(i) == c.expectedLanguage)
                << where << ", toggle " << i;
        }
        // No switch sound: only the language step's ToggleOn.
        EXPECT_EQ(Starts(s.audio.mixer, "Menu/ToggleOn"), 1) << where;
        EXPECT_EQ(menu_test::StartsBesidesPresses(s.audio.mixer), 1) << where;

        // The panel's labels come up in the stored language.
        s.Run("click settingBtn");
        EXPECT_EQ(s.TextAt("SettingPanel/panel/title"), Word(c.expectedLanguage, "SettingID"));
        EXPECT_EQ(s.TextAt("languageSelectionBtn/label"), Word(c.expectedLanguage, "LanguageID"));
    }
}

TEST_F(Settings, EachSwitchStoresItsFlagMovesItsVolumesShowsItsOverlayAndSounds) {
    struct Case {
        const char* path;
        const char* key;
        std::vector<const char*> parameters;
    };
    const Case cases[] = {
        {"musicToggle", "UseMusic", {"Bgs"}},
        {"soundToggle", "UseSound", {"Sfxs", "UI"}},
        {"vibrationToggle", "UseVibration", {}},
    };
    for (const Case& c : cases) {
        engine::Prefs().DeleteAll();
        SettingsScene s;
        SettingHandler& h = *s.handler;
        const auto volumes = [&] {
            return std::vector<float>{Volume(s.audio.mixer, "Bgs"), Volume(s.audio.mixer, "Sfxs"),
                                      Volume(s.audio.mixer, "UI")};
        };
        const std::vector<float> before = volumes();
        s.Run("click settingBtn");
        auto* toggle = s.eng.Find(c.path)->GetComponent<engine::Toggle>();
        s.audio.mixer.ClearHistory();

        s.Run(std::string("toggle ") + c.path + " off");
        EXPECT_EQ(engine::Prefs().GetInt(c.key, -1), 0) << c.path;
        std::vector<float> expected = before;
        for (const char* p : c.parameters) {
            expected[std::string(p) == "Bgs" ? 0 : std::string(p) == "Sfxs" ? 1 : 2] = kMuted;
        }
        EXPECT_EQ(volumes(), expected) << c.path;
        EXPECT_EQ(s.Overlay(toggle)->color, (engine::Color{1, 1, 1, 1})) << c.path;
        EXPECT_EQ(Starts(s.audio.mixer, "Menu/ToggleOff"), 1) << c.path;
        EXPECT_EQ(menu_test::StartsBesidesPresses(s.audio.mixer), 1) << c.path;

        s.audio.mixer.ClearHistory();
        s.Run(std::string("toggle ") + c.path + " on");
        EXPECT_EQ(engine::Prefs().GetInt(c.key, -1), 1) << c.path;
        EXPECT_EQ(volumes(), before) << c.path;
        EXPECT_EQ(s.Overlay(toggle)->color, (engine::Color{0, 0, 0, 0})) << c.path;
        // Sound is back on before the click sounds, so the player hears it.
        EXPECT_EQ(Starts(s.audio.mixer, "Menu/ToggleOn"), 1) << c.path;
        EXPECT_EQ(menu_test::StartsBesidesPresses(s.audio.mixer), 1) << c.path;
        (void)h;
    }
}

TEST_F(Settings, AStoredLanguageOutsideTheListLeavesTheLanguageAsItIs) {
    for (int stored : {-1, 11, 42}) {
        engine::Prefs().DeleteAll();
        engine::Prefs().SetInt("CurrentLanguage", stored);
        SettingsScene s;
        // What the language was before this menu started (set after the tables were loaded).
        menu_test::WordTables().SetLanguage(5);
        s.LoadMenu();
        EXPECT_EQ(menu_test::WordTables().CurrentLanguage(), 5) << stored;
        EXPECT_EQ(s.handler->currentLanguageIndex, stored);
        EXPECT_EQ(GameManager::CurrentLanguage(), stored);
        // No language was picked behind the player's back, and the list is still usable.
        s.Run("click settingBtn");
        s.Run("click languageSelectionBtn");
        EXPECT_EQ(menu_test::WordTables().CurrentLanguage(), 5) << stored;
        s.Run("toggle languageToggles/ru on");
        EXPECT_EQ(menu_test::WordTables().CurrentLanguage(), 7);
    }
}

TEST_F(Settings, APickedLanguageIsStoredAndShownOnlyThroughTheListsCloseButton) {
    SettingsScene s;
    s.Run("click settingBtn");
    s.audio.mixer.ClearHistory();
    s.Run("click languageSelectionBtn");
    EXPECT_EQ(Starts(s.audio.mixer, "Menu/Default"), 1);
    EXPECT_EQ(s.Print("active:LanguagaSelectionPanel"), true);

    s.audio.mixer.ClearHistory();
    s.Run("toggle languageToggles/ja on");
    // In force for new lookups at once, one choice sound, but not stored and not yet on screen.
    EXPECT_EQ(s.Print("language"), 3);
    EXPECT_EQ(Starts(s.audio.mixer, "Menu/ToggleOn"), 1);
    EXPECT_EQ(menu_test::StartsBesidesPresses(s.audio.mixer), 1);
    EXPECT_FALSE(engine::Prefs().HasKey("CurrentLanguage"));
    EXPECT_EQ(s.TextAt("LanguagaSelectionPanel/title"), Word(0, "LanguageID"));

    // Leaving some other way (the menu hides the settings, another scene loads) stores nothing.
    s.handler->EnableSettingPanel(false);
    EXPECT_FALSE(engine::Prefs().HasKey("CurrentLanguage"));
    ASSERT_TRUE(s.eng.LoadSceneNow("Gameplay"));
    s.eng.Frame(1.0f / 60);
    EXPECT_FALSE(engine::Prefs().HasKey("CurrentLanguage"));
    EXPECT_EQ(GameManager::CurrentLanguage(), 0);
    // The next start applies the stored position again.
    s.LoadMenu();
    EXPECT_EQ(s.Print("language"), 0);

    // Through the close button: stored, and every label on screen changes at once.
    s.Run("click settingBtn");
    s.Run("click languageSelectionBtn");
    s.Run("toggle languageToggles/ja on");
    s.audio.mixer.ClearHistory();
    s.Run("click languageselectionClosebtn");
    s.Run("wait 0.2");  // the closing pop
    EXPECT_EQ(s.Print("active:LanguagaSelectionPanel"), false);
    EXPECT_EQ(GameManager::CurrentLanguage(), 3);
    EXPECT_EQ(Starts(s.audio.mixer, "Menu/BackBtn"), 1);
    EXPECT_EQ(s.TextAt("SettingPanel/panel/title"), Word(3, "SettingID"));
    EXPECT_EQ(s.TextAt("languageSelectionBtn/label"), Word(3, "LanguageID"));

    // The settings' own close button hides the panel with the back sound.
    s.audio.mixer.ClearHistory();
    s.Run("click closeBtn");
    s.Run("wait 0.2");  // the panel's closing pop
    EXPECT_EQ(s.Print("active:SettingPanel"), false);
    EXPECT_EQ(Starts(s.audio.mixer, "Menu/BackBtn"), 1);
}

TEST_F(Settings, ALabelActivatedAfterALanguageChangeShowsTheNewLanguageAtOnce) {
    SettingsScene s;
    s.Run("click settingBtn");
    s.Run("click languageSelectionBtn");
    s.Run("toggle languageToggles/fr on");
    // The settings title was on screen already: it waits for the list's close button.
    EXPECT_EQ(s.TextAt("SettingPanel/panel/title"), Word(0, "SettingID"));

    // Shown again: it writes its text in its enable step, before any frame runs.
    s.handler->EnableSettingPanel(false);
    s.handler->EnableSettingPanel(true);
    EXPECT_EQ(s.TextAt("SettingPanel/panel/title"), Word(5, "SettingID"));

    // A label made now, taking the text widget on its own object.
    engine::SceneObject* o = nullptr;
    engine::Text* text = nullptr;
    {
        engine::ConstructionScope scope;
        o = uitest::MakeRect("late", s.eng.Find("Canvas"), {0, 0}, {400, 100})->Owner();
        text = o->AddComponent<engine::Text>();
        o->AddComponent<game::TextInfo>()->wordID = game::WordIDs::PlayID;
    }
    EXPECT_EQ(text->text, Word(5, "PlayID"));

    // An inactive label stops listening and catches up when it comes back.
    o->SetActive(false);
    menu_test::WordTables().SetLanguage(6);
    menu_test::WordTables().Refresh();
    EXPECT_EQ(text->text, Word(5, "PlayID"));
    o->SetActive(true);
    EXPECT_EQ(text->text, Word(6, "PlayID"));
}

}  // namespace
