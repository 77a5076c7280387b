// The main menu's update notice and level picker, in the whole "MainMenu" scene built from the
// shipped content: when the notice shows and that it shows once a run, what its buttons open
// (and that a crafted store address opens nothing), the picker's buttons and where they lead,
// and the lock labels that go away by themselves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/address_opener.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/demo_levels.hpp"
#include "game/menu/setting_handler.hpp"
#include "game/menu/word_table_check.hpp"
#include "game/menu/update_notification.hpp"
#include "game/profile/game_manager.hpp"
#include "game/scenes/menu_extras_builder.hpp"
#include "tests/engine/services/services_test_support.hpp"
#include "tests/game/ads/remote_config_test_support.hpp"
#include "tests/game/menu/main_menu_fixture.hpp"
#include "tests/game/menu/text_fit_check.hpp"

namespace {

using game::UpdateNotification;

// Drives the whole main menu by object path: a test publishes a version when it needs one, opens
// the menu, clicks, lets frames pass and reads back which panels are active, what was opened and
// what was logged. `UpdateNotification::isShown` is static and outlives both scene and engine, so
// it is the one piece of state each test has to manage itself.
class MenuExtras : public menu_test::MainMenu {
  protected:
    void SetUp() override {
        MainMenu::SetUp();
        // A flag left true by an earlier test would keep the notice from showing in this one.
        UpdateNotification::isShown = false;
    }
    void TearDown() override {
        MainMenu::TearDown();
        UpdateNotification::isShown = false;
    }

    /// The remote configuration publishes `appVersion`, and the manager has fetched it before
    /// the menu opens.
    void Publish(int appVersion) {
        // `Publish(2)` serves the body {"appVersion": 2}; the closing brace is added after the
        // number.
        services.Serve(R"({"appVersion": )" + std::to_string(appVersion) + "}");
        game::RemoteConfigManager* manager = game::RemoteConfigManager::Instance().Get();
        // A test may publish several times. A manager that is already there fetches again, and one
        // is made only when there is none.
        if (manager) {
            manager->LoadAndFetch();
        } else {
            manager = ads_test::MakeManager(ads_test::SceneTable());
        }
        auto published = [manager] {
            return manager->GetRemoteConfigIntegerValue(game::AD_Placeholders::appVersion);
        };
        // `isInitialized` may still be true from an earlier fetch, so the wait also needs the new
        // number to arrive. It ends as soon as both hold and gives up after 120 frames.
        for (int i = 0; i < 120 && (!manager->isInitialized || published() != appVersion); ++i) {
            Frames(1);
        }
        // A fatal assertion in a helper returns from the helper only; the calling test goes on
        // with the failure recorded.
        ASSERT_TRUE(manager->isInitialized);
        ASSERT_EQ(published(), appVersion);
    }
    UpdateNotification* Notice() const { return eng.FindObjectOfType<UpdateNotification>(); }
    bool NoticeShown() const { return Active("UpdateNotification/updatePanel"); }
    // The list grows over the whole test, so a caller that wants one step's addresses has to
    // remember the size before it.
    const std::vector<std::string>& Opened() {
        return engine::AddressOpener::Of(eng).Opened();
    }
    // `true` includes inactive objects, because the picker is also needed while its panel is still
    // hidden.
    game::DemoLevels* Picker() const { return eng.FindObjectOfType<game::DemoLevels>(true); }
    /// The picker's buttons, by their labels.
    std::vector<std::string> PickerLabels() const {
        std::vector<std::string> labels;
        // Labels come in child order. Every child of `content` must hold a text, since the result
        // is used without a null check.
        for (engine::Transform* child : Picker()->content->GetTransform().Children()) {
            labels.push_back(child->Owner()->GetComponentInChildren<engine::Text>(true)->text);
        }
        return labels;
    }

    services_test::InstalledServices services;
};

TEST_F(MenuExtras, TheNoticeShowsOnlyForAHigherPublishedVersion) {
    struct Case {
        int published;
        bool shown;
    };
    // Against the built-in version 1, 2 is higher, 1 is equal and 0 is lower; only the first may
    // show. The flag must stay false in the other two, so a start without a notice does not use up
    // the run's one showing.
    for (const Case c : {Case{2, true}, Case{1, false}, Case{0, false}}) {
        SCOPED_TRACE(c.published);
        UpdateNotification::isShown = false;
        Publish(c.published);
        Open();
        ASSERT_NE(Notice(), nullptr);
        ASSERT_EQ(Notice()->currentVersion, 1);
        EXPECT_EQ(NoticeShown(), c.shown);
        EXPECT_EQ(UpdateNotification::isShown, c.shown);
    }
}

TEST_F(MenuExtras, WithoutARemoteConfigurationThereIsNoNotice) {
    Open();
    EXPECT_FALSE(NoticeShown());
    EXPECT_FALSE(UpdateNotification::isShown);
}

TEST_F(MenuExtras, ANoticeClosedEitherWayIsNotShownAgainInTheRun) {
    Publish(5);
    struct Case {
        const char* button;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"closeBtn", {}},
        {"updateBtn", {"https://play.google.com/store/apps/details?id=com.plankfall.game"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        UpdateNotification::isShown = false;
        // Only the addresses added from here on belong to this case: none for `closeBtn`, one for
        // `updateBtn`.
        const std::size_t openedBefore = Opened().size();
        Open();
        ASSERT_TRUE(NoticeShown());
        // Cleared after opening, so that the single "Menu/Default" start counted below comes from
        // the click.
        audio.mixer.ClearHistory();
        EXPECT_EQ(Click(std::string("UpdateNotification/updatePanel/panel/") + c.button), "");
        Seconds(0.2f);  // the closing pop
        EXPECT_FALSE(NoticeShown());
        EXPECT_EQ(menu_test::Starts(audio.mixer, "Menu/Default"), 1);
        EXPECT_EQ(std::vector<std::string>(Opened().begin() + openedBefore, Opened().end()),
                  c.opened);
        // Back to the menu later in the same run: still a newer version, but no notice.
        Open();
        // A whole second passes, so a notice that came up late would be caught too.
        Seconds(1);
        EXPECT_FALSE(NoticeShown());
    }
}

TEST_F(MenuExtras, ACraftedStoreAddressOpensNothing) {
    int handed = 0;
    // Stands in for the desktop and counts what reaches it.
    engine::AddressOpener::Of(eng).SetHandler([&](const std::string&) {
        ++handed;
        return true;
    });
    Publish(2);
    struct Case {
        const char* page;
        const char* id;
    };
    const Case cases[] = {
        {"file:///etc/passwd#", "x"},
        {"javascript:alert(1)//", "com.plankfall.game"},
        {"-https://play.example/details?id=", "com.plankfall.game"},
        {"--new-window https://play.example/?id=", "a"},
        {"https://play.example/details?id=\"", "com.plankfall.game\" & calc"},
        {"https://play.example/details?id=", "com.plankfall.game\nhttps://other.example/"},
        {"https://play.example/details?id='", "x'; rm -rf ~"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + "|" + c.id);
        UpdateNotification::isShown = false;
        // Emptied for each case, so the refusals counted below are this case's alone.
        engine::LogSink::Clear();
        Open();
        ASSERT_TRUE(NoticeShown());
        // Changed after `Open()`, because opening the menu brings back the shipped values.
        Notice()->storePageAddress = c.page;
        Notice()->packageIdentifier = c.id;
        EXPECT_EQ(Click("UpdateNotification/updatePanel/panel/updateBtn"), "");
        Seconds(0.2f);  // the closing pop
        EXPECT_FALSE(NoticeShown());
        EXPECT_TRUE(Opened().empty());
        EXPECT_EQ(handed, 0);
        int refusals = 0;
        for (const auto& line : engine::LogSink::Lines()) {
            // `rfind(text, 0) == 0` is true only for a line that starts with the text. Exactly one
            // such line is expected: the refusal is logged, and logged once.
            refusals += line.text.rfind("Not opening address", 0) == 0;
        }
        EXPECT_EQ(refusals, 1);
    }
    // The shipped setting is handed to the desktop.
    UpdateNotification::isShown = false;
    Open();
    EXPECT_EQ(Click("UpdateNotification/updatePanel/panel/updateBtn"), "");
    // `handed` was never reset, so 1 means that none of the cases above got through, and that the
    // handler was connected all along.
    EXPECT_EQ(handed, 1);
}

TEST_F(MenuExtras, ThePickerListsLevelsFromZeroAndPlaysTheChosenOneFromItsNormalPart) {
    adSettings.requireConnection = false;
    game::AdManagers::SetConfigLookup([this] { return &adSettings; });
    // Level 7, a hard challenge and sub-level 1 all differ from what is expected after the choice
    // (2, normal, 0), so a value the picker failed to set would show.
    game::GameManager::SetNormalLevelNumber(7);
    game::GameManager::Instance().currentLeveltype = game::LevelType::HardChallange;
    game::GameManager::SubLevelNumber = 1;
    Open();
    // Set while the picker is still hidden, so that it comes up with three buttons: 0, 1 and 2.
    Picker()->totalLevels = 3;
    // Reached from the settings panel's debug entry.
    EXPECT_FALSE(Active("DemoLevels"));
    ASSERT_EQ(Click("Setting"), "");
    ASSERT_EQ(Click("SettingPanel/panel/debugBtn"), "");
    EXPECT_TRUE(Active("DemoLevels"));
    Frames(12);  // the settings panel's closing pop
    EXPECT_FALSE(Active("SettingHandler/SettingPanel"));
    EXPECT_EQ(PickerLabels(), (std::vector<std::string>{"0", "1", "2"}));

    // The buttons are named by level number from zero, so "2" is the third one and stores 2, not
    // 3.
    ASSERT_EQ(Click("DemoLevels/content/2"), "");
    EXPECT_EQ(game::GameManager::NormalLevelNumber(), 2);
    EXPECT_EQ(game::GameManager::Instance().currentLeveltype, game::LevelType::Normal);
    EXPECT_EQ(game::GameManager::SubLevelNumber, 0);
    EXPECT_TRUE(Active("loadingScreen")) << "the menu's own way into a level";
    Seconds(1);
    EXPECT_EQ(eng.ActiveSceneName(), "Gameplay");
}

TEST_F(MenuExtras, TheDemoLevelsSceneOpensOnThePickerWithEveryShippedLevel) {
    // Counted from the content folder, so adding or removing a level needs no change here.
    std::size_t shipped = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(PLANKFALL_TEST_CONTENT_DIR "/levels")) {
        shipped += e.path().extension() == ".json";
    }
    ASSERT_GT(shipped, 3u);
    ASSERT_TRUE(eng.LoadSceneNow(game::kDemoLevelsScene));
    Frames(1);
    EXPECT_TRUE(Active("DemoLevels"));
    const std::vector<std::string> labels = PickerLabels();
    ASSERT_EQ(labels.size(), shipped);
    EXPECT_EQ(labels.front(), "0");
    // Numbering starts at zero: with 40 level files the last label would be "39".
    EXPECT_EQ(labels.back(), std::to_string(shipped - 1));
    // Closing it leaves the menu.
    ASSERT_EQ(Click("DemoLevels/panel/closeBtn"), "");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Active("DemoLevels"));
    EXPECT_TRUE(Active("mainMenu"));
}

TEST_F(MenuExtras, WithoutAConnectionThePickerStepsAsideForTheNotice) {
    // Both settings matter: a connection is required and there is none. In the test above, where
    // none is required, the same kind of tap starts the level.
    adSettings.requireConnection = true;
    game::AdManagers::SetConfigLookup([this] { return &adSettings; });
    engine::SetInternetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(eng.LoadSceneNow(game::kDemoLevelsScene));
    Frames(1);
    ASSERT_EQ(Click("DemoLevels/content/1"), "");
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(Active("DemoLevels"));
    EXPECT_TRUE(Active("mainMenu/NetPanel"));
    // The same second that is enough to reach "Gameplay" in the test above.
    Seconds(1);
    EXPECT_EQ(eng.ActiveSceneName(), game::kDemoLevelsScene) << "no level without a connection";
}

TEST_F(MenuExtras, ATappedLockLabelGoesAwayAfterTwoSeconds) {
    InstallFeatures();
    game::GameManager::SetNormalLevelNumber(0);
    Open();
    ASSERT_EQ(Click("masterPass"), "");
    ASSERT_TRUE(Active("masterPass/lockLabel"));
    // 1.9 seconds and then 2.1 in all bracket the two-second limit from both sides.
    Seconds(1.9f);
    EXPECT_TRUE(Active("masterPass/lockLabel"));
    Seconds(0.2f);
    EXPECT_FALSE(Active("masterPass/lockLabel"));
    ASSERT_EQ(Click("masterPass"), "");
    EXPECT_TRUE(Active("masterPass/lockLabel")) << "it shows again on the next tap";
}

TEST_F(MenuExtras, TheNoticeThePickerAndTheDebugEntryReadWholeInEveryLanguage) {
    menu_test::RealFontsScope fonts;
    Publish(2);
    // One index picks both the code used in messages and the language of the word tables, so the
    // two must keep the same order.
    for (int language = 0; language < static_cast<int>(game::kLanguageCodes.size()); ++language) {
        const std::string code(game::kLanguageCodes[language]);
        menu_test::WordTables().SetLanguage(language);
        // Without this only the first language would get a notice to check.
        UpdateNotification::isShown = false;
        Open();
        menu_test::TextFitCheck fit;
        ASSERT_TRUE(NoticeShown()) << code;
        // Only the pieces over the menu are looked at here; the menu's own texts have theirs.
        Menu()->mUI.mPanels.mainMenu->SetActive(false);
        fit.CheckShown(eng, code + " update notice");
        ASSERT_EQ(Click("UpdateNotification/updatePanel/panel/closeBtn"), "") << code;
        // Opened by a direct call, as the main menu panel is switched off above.
        eng.FindObjectOfType<game::SettingHandler>()->EnableSettingPanel(true);
        fit.CheckShown(eng, code + " settings with the debug entry");
        ASSERT_EQ(Click("SettingPanel/panel/debugBtn"), "") << code;
        Frames(1);
        fit.CheckShown(eng, code + " level picker");
    }
}

}  // namespace
