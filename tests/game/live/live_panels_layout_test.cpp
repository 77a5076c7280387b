// The calendar, its bonus popup, the wheel and its congratulations in every language, measured
// with the window's fonts: every text the panels show fits its box on one line (lock labels on
// two) at a size that reads on a phone-sized window, the widest amounts included.

#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "engine/ui/text_measurer.hpp"
#include "game/menu/word_table_check.hpp"
#include "game/profile/extended_prefs.hpp"
#include "tests/game/live/live_menu_fixture.hpp"

#ifdef PLANKFALL_HAVE_SDL
#include "engine/backend/sdl/sdl_text_measurer.hpp"
#endif

namespace {

/// Window pixels, as the menu's own layout test asks.
constexpr float kMinTextPixels = 24;
constexpr float kMinCaptionPixels = 20;

class LivePanelsLayout : public live_test::LiveMenu {
  protected:
    void SetUp() override {
        live_test::LiveMenu::SetUp();
#ifdef PLANKFALL_HAVE_SDL
        engine::SdlTextMeasurer::Install();
#endif
    }
    void TearDown() override {
        engine::TextMeasurer::Set(nullptr);
        menu_test::WordTables().SetLanguage(0);
        live_test::LiveMenu::TearDown();
    }
    /// Every shown text under `root` fits.
    void CheckTexts(engine::SceneObject* root, const std::string& when) {
        const float scale = Menu()->GetComponent<engine::Canvas>()->ScaleFactor();
        for (const engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
            const std::string parent = t->Owner()->Parent()->Name();
            const std::string what =
                when + " '" + t->text + "' in " + t->Owner()->Name() + " of " + parent;
            EXPECT_FALSE(t->text.empty()) << what;
            const bool lockLabel = parent == "lockLabel";
            const auto lines = t->Layout();
            EXPECT_LE(lines.size(), lockLabel ? 2u : 1u) << what;
            const engine::Vec2 size = t->GetRectTransform()->Size();
            for (const auto& line : lines) EXPECT_LE(line.width, size.x + 0.5f) << what;
            EXPECT_LE(t->PreferredHeight(), size.y + 0.5f) << what;
            EXPECT_GE(t->fontSize * scale, lockLabel ? kMinCaptionPixels : kMinTextPixels) << what;
        }
    }
};

TEST_F(LivePanelsLayout, EveryTextFitsInEveryLanguage) {
    AllowVideos();
    for (int language = 0; language < static_cast<int>(game::kLanguageCodes.size()); ++language) {
        const std::string code(game::kLanguageCodes[language]);
        menu_test::WordTables().SetLanguage(language);
        engine::Prefs().DeleteAll();
        // Mid-way through the calendar, with a spin earned.
        game::GameManager::SetNormalLevelNumber(5);
        for (const char* day : {"T1", "T2", "T3"}) game::ExtendedPrefs::SetInt(day, 1);
        game::LuckySpinManager::SetSpinnerLevelsCompleted(10);
        Open();
        menu_test::WordTables().Refresh();

        ASSERT_EQ(Click("dailyReward"), "") << code;
        ASSERT_EQ(Run("click DailyReward/claimBtn"), "") << code;
        CheckTexts(Daily()->Owner(), code + " calendar");
        Daily()->BonusReward();
        CheckTexts(Daily()->Owner(), code + " bonus");
        Daily()->rewardPanel->SetActive(false);

        ASSERT_EQ(Click("spinner"), "") << code;
        CheckTexts(Spin()->Owner(), code + " wheel");
        for (int prize = 0; prize < game::LuckySpinManager::kRewardCount; ++prize) {
            Spin()->AddReward(prize);
            CheckTexts(Spin()->Owner(), code + " prize " + std::to_string(prize));
        }

        // The lock labels, below the calendar's level and without a spin.
        game::GameManager::SetNormalLevelNumber(1);
        game::LuckySpinManager::SetSpinnerLevelsCompleted(3);
        Open();
        ASSERT_EQ(Click("dailyReward"), "") << code;
        ASSERT_EQ(Click("spinner"), "") << code;
        CheckTexts(Daily()->dailyRwrdBtn->Owner(), code + " calendar lock");
        CheckTexts(Spin()->spinnerBtn->Owner(), code + " wheel lock");
    }
}

}  // namespace
