// The gameplay screen as a player sees it in a 540 x 960 window (half the reference layout): every
// word of every panel fits its widget in every language and is big enough to read, and the
// controls of each panel can be pressed there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/localization.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_measurer.hpp"
#include "game/menu/word_table_check.hpp"
#include "tests/engine/ui/ui_test_support.hpp"
#include "tests/game/flow/gameplay_screen_fixture.hpp"

#ifdef PLANKFALL_HAVE_SDL
#include "engine/backend/sdl/sdl_text_measurer.hpp"
#endif

namespace {

using game::LevelType;
using game::ShortPanelState;

/// The smallest text height, in window pixels, that still reads on a phone-sized window.
constexpr float kMinTextPixels = 24;

class GameplayScreenLayout : public screen_test::GameplayScreen {
  protected:
    GameplayScreenLayout() {
#ifdef PLANKFALL_HAVE_SDL
        // Measure with the fonts the window draws with, so "fits" means what a player sees.
        engine::SdlTextMeasurer::Install();
#endif
    }
    ~GameplayScreenLayout() override {
        engine::TextMeasurer::Set(nullptr);
        menu_test::WordTables().SetLanguage(0);
    }

    /// Every active text of the screen fits its rectangle and reads at this window size; only
    /// the power-up panel's explanation and the names of the hard part's two choices may take
    /// more than one line.
    void ExpectTextsFit(const std::string& where) {
        game::UIManager* ui = Ui();
        const float scale = ui->GetComponent<engine::Canvas>()->ScaleFactor();
        for (const engine::Text* t : ui->Owner()->GetComponentsInChildren<engine::Text>()) {
            const std::string what = where + ": '" + t->text + "' in " + t->Owner()->Name();
            EXPECT_FALSE(t->text.empty()) << what;
            const engine::Vec2 size = t->GetRectTransform()->Size();
            const auto lines = t->Layout();
            const engine::SceneObject* parent = t->Owner()->Parent();
            const bool multiLine = t == ui->boosterPanelInfoText.Get() ||
                                   parent == ui->useTicketTimeBtnHlw->Owner() ||
                                   parent == ui->useTicketElePwrBtnHlw->Owner();
            if (!multiLine) {
                EXPECT_EQ(lines.size(), 1u) << what;
            }
            for (const auto& line : lines) EXPECT_LE(line.width, size.x + 0.5f) << what;
            EXPECT_LE(t->PreferredHeight(), size.y + 0.5f) << what;
            EXPECT_GE(t->fontSize * scale, kMinTextPixels) << what;
        }
    }

    uitest::ScreenSize screen{540, 960};
};

TEST_F(GameplayScreenLayout, EveryWordFitsAndReadsInEveryLanguage) {
    // A three-digit level number, as a player who has gone round the levels sees.
    Play(105, LevelType::HardChallange);
    game::UIManager* ui = Ui();
    // Everything at once: overlapping panels do not change how their words fit.
    for (auto* o : {&ui->indicationPanel, &ui->hardLevelPanel, &ui->pausePanel,
                    &ui->miniStoreParent, &ui->silverTicketStorePanel, &ui->blueTicketStorePanel,
                    &ui->goldenScrewStorePanel, &ui->loadingPanel}) {
        (*o)->SetActive(true);
    }
    const ShortPanelState states[] = {ShortPanelState::HammerClicked,
                                      ShortPanelState::RestartClicked,
                                      ShortPanelState::ScrewRemoveClicked,
                                      ShortPanelState::UndoClicked, ShortPanelState::AddHoleClick};
    for (int language = 0; language < static_cast<int>(game::kLanguageCodes.size()); ++language) {
        menu_test::WordTables().SetLanguage(language);
        menu_test::WordTables().Refresh();
        ui->SetLevelTextUI();
        for (ShortPanelState state : states) {
            ui->OnPowerUpClicked(state);
            // The two ticket counts share a place; each is checked with its own panels.
            ExpectTextsFit(std::string(game::kLanguageCodes[language]) + " " +
                           std::string(game::ShortPanelStateName(state)));
        }
    }
}

TEST_F(GameplayScreenLayout, EveryControlCanBePressedInTheSmallWindow) {
    game::GameManager::SetSilverCards(0);
    Play(5, LevelType::HardChallange);
    for (const char* name :
         {"silverticketStorebtnHlw", "silverTicketStoreCloseBtn", "continueBtnHlw", "PauseBtn",
          "resumebtn", "silverTicketStoreBtn", "silverTicketStoreCloseBtn", "blueTicketStoreBtn",
          "blueTicketStoreCloseBtn"}) {
        EXPECT_EQ(Click(name), "") << name;
    }
    for (const char* powerUp :
         {"hammerPwrbtn", "removeScrewPwrbtn", "undoPwrbtn", "restartPwrbtn"}) {
        SCOPED_TRACE(powerUp);
        EXPECT_EQ(Click(powerUp), "");
        EXPECT_EQ(Click("boosterPanelStorebtn"), "");
        for (const char* close : {"silverTicketStoreCloseBtn", "blueTicketStoreCloseBtn"}) {
            if (eng.Find(std::string("UIManager/") + close)) {
                EXPECT_EQ(Click(close), "");
            }
        }
        EXPECT_EQ(Click("boosterPanelCloseBtn"), "");
    }
    EXPECT_EQ(Click("PauseBtn"), "");
    EXPECT_EQ(Click("homebtn"), "");
    EXPECT_EQ(Click("restartBtn"), "");
    EXPECT_TRUE(Shown(Ui()->loadingPanel));
}

}  // namespace
