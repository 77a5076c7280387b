// The race panels as a player sees them in a 540 x 960 window: every word of every panel (both
// kinds' join, race and finish panels, the fail panel and the status panel) shows whole in its
// widget and is big enough to read, in every language, with the longest target and the widest
// counts a race reaches.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/text.hpp"
#include "game/live/race_manager.hpp"
#include "game/menu/word_table_check.hpp"
#include "game/profile/game_manager.hpp"
#include "tests/game/menu/main_menu_fixture.hpp"
#include "tests/game/menu/text_fit_check.hpp"

namespace {

using game::RaceManager;

class RaceLayout : public menu_test::MainMenu {
  protected:
    /// Checks what shows now, and remembers which of the race's texts were shown.
    void Step(const std::string& step) {
        fit.CheckShown(eng, step);
        for (const engine::Text* t : Race()->Owner()->GetComponentsInChildren<engine::Text>()) {
            seen.insert(menu_test::TextFitCheck::Path(*t));
        }
    }
    RaceManager* Race() const { return RaceManager::Instance(); }
    void Show(engine::Ref<engine::SceneObject>& panel, bool on) { panel->SetActive(on); }

    menu_test::LayoutTestScope layout;
    menu_test::TextFitCheck fit;
    std::set<std::string> seen;
};

TEST_F(RaceLayout, EveryWordOfEveryRacePanelFitsInEveryLanguage) {
    game::GameManager::SetNormalLevelNumber(5);
    Open();
    // Only the race's panels are on screen: the menu under them has checks of its own.
    Menu()->mUI.mPanels.mainMenu->SetActive(false);
    RaceManager& race = *Race();
    // The longest target, the widest reward and a computer racer with the longest name.
    RaceManager::SetLevelsToWinRace(9);
    RaceManager::SetRewardIndex(4);
    for (int language = 0; language < static_cast<int>(game::kLanguageCodes.size()); ++language) {
        const std::string code(game::kLanguageCodes[language]);
        menu_test::WordTables().SetLanguage(language);
        menu_test::WordTables().Refresh();
        for (const bool ballon : {true, false}) {
            const std::string kind = code + (ballon ? " balloon " : " screw ");
            RaceManager::SetIsBallonRace(ballon);
            race.EnableRacePanels(true);
            Frames(1);
            Step(kind + "join");
            race.StartRace();
            for (const auto& r : race.Racers()) {
                if (!r->isPlayer) r->SetCharacterName("Tomas");
                r->SetNoOfCompletedLevels(8);
            }
            race.EnableRacePanels(false);
            race.EnableRacePanels(true);
            Frames(1);
            Step(kind + "race");
            RaceManager::SetPlayerStartLevel(9);
            race.UpdateCharacterLevel(true);
            Show(ballon ? race.ballonRacePanel : race.screwRacePanel, false);
            Frames(1);
            Step(kind + "status");
            race.EnableRacePanels(true);
            Frames(1);
            Step(kind + "finish");
            // Back to a race to 9 of the same kind for the next round.
            race.ClaimReward();
            RaceManager::SetLevelsToWinRace(9);
            RaceManager::SetRewardIndex(4);
        }
        RaceManager::SetIsBallonRace(true);
        race.EnableRacePanels(true);
        race.StartRace();
        RaceManager::SetIsRaceFailed(true);
        Show(race.ballonRacePanel, false);
        Show(race.failPanel, true);
        Frames(1);
        Step(code + " fail");
        race.OnFailPanelClose();
    }
    for (const engine::Text* t : race.Owner()->GetComponentsInChildren<engine::Text>(true)) {
        EXPECT_TRUE(seen.count(menu_test::TextFitCheck::Path(*t)))
            << menu_test::TextFitCheck::Path(*t) << " was never shown";
    }
}

}  // namespace
