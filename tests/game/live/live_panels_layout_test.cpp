// The calendar, its bonus popup, the wheel and its congratulations in every language, measured
// with the window's fonts: every text the panels show fits its box on one line (lock labels on
// two) at a size that reads on a phone-sized window, the widest amounts included.

#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "game/menu/word_table_check.hpp"
#include "game/profile/extended_prefs.hpp"
#include "tests/game/live/live_menu_fixture.hpp"
#include "tests/game/menu/text_fit_check.hpp"

namespace {

class LivePanelsLayout : public live_test::LiveMenu {
  protected:
    /// Every shown text under `root` fits (a lock label on two lines, at caption size).
    void CheckTexts(engine::SceneObject* root, const std::string& when) {
        const float scale = Menu()->GetComponent<engine::Canvas>()->ScaleFactor();
        for (const engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
            const std::string parent = t->Owner()->Parent()->Name();
            const bool lockLabel = parent == "lockLabel";
            menu_test::ExpectTextFits(
                *t, when + " '" + t->text + "' in " + t->Owner()->Name() + " of " + parent,
                lockLabel ? 2u : 1u,
                lockLabel ? menu_test::kMinCaptionPixels : menu_test::kMinTextPixels, scale);
        }
    }

    menu_test::LayoutTestScope layout;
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
