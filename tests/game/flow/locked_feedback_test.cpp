// What the gameplay screen shows and plays for what cannot be used: power-up buttons locked by
// the early-level limits or while another power-up runs turn grey under a padlock, and a tap on
// a locked screw of a shipped level shakes it with the locked sound instead of the tap's puff.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/image.hpp"
#include "game/flow/locked_look.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/puzzle_probe.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "game/scenes/game_content.hpp"
#include "tests/game/flow/gameplay_screen_fixture.hpp"

namespace {

using game::GameManager;
using game::LevelType;
using screen_test::GameplayScreen;

class LockedFeedback : public GameplayScreen {
  protected:
    struct Look {
        std::string face;
        bool padlock = false;
        float pictureAlpha = 1;
    };
    static Look LookOf(const engine::Ref<engine::Button>& button) {
        const auto* look = button->GetComponent<game::LockedLook>();
        const auto* face = button->GetComponent<engine::Image>();
        EXPECT_NE(look, nullptr);
        return {face && face->sprite ? face->sprite->name : "<none>",
                look && look->padlock && look->padlock->ActiveInHierarchy(),
                look && !look->pictures.empty() ? look->pictures.front()->color.a : -1};
    }
    void ExpectLocked(const engine::Ref<engine::Button>& button, bool locked) {
        const Look look = LookOf(button);
        EXPECT_EQ(look.face, locked ? "button_round_grey" : "button_round_orange")
            << button->Owner()->Name();
        EXPECT_EQ(look.padlock, locked) << button->Owner()->Name();
        EXPECT_EQ(look.pictureAlpha < 1, locked) << button->Owner()->Name();
        // Never the darkened face of a press: the grey picture is drawn as it is.
        EXPECT_EQ(button->StateTint(), engine::Color::White()) << button->Owner()->Name();
    }
};

TEST_F(LockedFeedback, PowerUpsLockedByTheEarlyLevelsAndWhileOneRunsShowAPadlock) {
    GameManager::SetBlueCards(1);
    // The second level's normal part offers screw removal only.
    Play(1, LevelType::Normal);
    game::UIManager* ui = Ui();
    Frames(1);
    ExpectLocked(ui->removeScrewPwrbtn, false);
    ExpectLocked(ui->hammerPwrbtn, true);
    ExpectLocked(ui->undoPwrbtn, true);
    ExpectLocked(ui->restartPwrbtn, true);
    // A locked button takes the press and does nothing with it.
    EXPECT_NE(Click("hammerPwrbtn"), "");
    EXPECT_FALSE(Shown(ui->BoosterPanel));

    // Screw removal running: every power-up waits, locked, until a screw is taken.
    ASSERT_EQ(Click("removeScrewPwrbtn"), "");
    ASSERT_EQ(Click("boosterPanelUseTicketBtn"), "");
    Frames(1);
    ExpectLocked(ui->removeScrewPwrbtn, true);
    const game::PuzzleView view = game::CurrentPuzzle();
    view.clicker->TapAt(view.holes[0]->GetTransform().Position().xy());
    Frames(2);
    ExpectLocked(ui->removeScrewPwrbtn, false);
    // The early-level limit still holds for the hammer.
    ExpectLocked(ui->hammerPwrbtn, true);
}

class LockedScrew : public GameplayScreen {
  protected:
    LockedScrew() {
        std::string error;
        auto levels = game::LoadGameplayContent(game::GameContent::Folder(), error);
        EXPECT_TRUE(levels) << error;
        // The shipped levels in place of the fixture's small ones.
        game::RegisterGameplayScene(
            eng, std::make_shared<const std::vector<game::LevelContent>>(std::move(*levels)));
        game::RegisterPuzzleScriptCommands(driver);
    }
    float HeadAngle(const game::ScrewHandler& s) const {
        return s.upperSpriteRenderer->GetTransform().LocalEulerAngles().z;
    }
};

TEST_F(LockedScrew, ATapShakesItWithTheLockedSoundAndNoPuff) {
    // The fifth level's normal part: its fourth screw is locked until its key reaches it.
    Play(4, LevelType::Normal);
    Seconds(0.5f);
    const game::PuzzleView view = game::CurrentPuzzle();
    ASSERT_EQ(view.screws.size(), 4u);
    game::ScrewHandler* locked = view.screws[3];
    ASSERT_TRUE(locked->isLocked);
    game::HoleHandler* home = locked->hole.Get();
    game::ScrewClicker* clicker = view.clicker;
    ASSERT_FALSE(clicker->clickParticles->IsAlive());

    ASSERT_EQ(Run("tap-screw 3"), "");
    EXPECT_FALSE(clicker->clickParticles->IsAlive()) << "no puff for a locked screw";
    EXPECT_EQ(clicker->lockedClick->PlayCount(), 1);
    EXPECT_EQ(clicker->wrongClick->PlayCount(), 0);
    EXPECT_EQ(clicker->pullScrew->PlayCount(), 0);
    ASSERT_TRUE(locked->IsShaking());
    float widest = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        widest = std::max(widest, std::fabs(std::remainder(HeadAngle(*locked), 360.0f)));
    }
    EXPECT_GT(widest, 5.0f) << "the head turns to and fro";
    Seconds(game::ScrewHandler::kShakeSeconds);
    EXPECT_FALSE(locked->IsShaking());
    EXPECT_NEAR(std::remainder(HeadAngle(*locked), 360.0f), 0.0f, 1e-3f);
    // It stays where it was, and nothing was lifted.
    EXPECT_EQ(locked->hole.Get(), home);
    EXPECT_EQ(home->screw.Get(), locked);
    EXPECT_EQ(view.LiftedScrew(), -1);

    // An unlocked screw still answers with the puff and a lift, and no locked sound.
    ASSERT_EQ(Run("tap-screw 0"), "");
    EXPECT_TRUE(clicker->clickParticles->IsAlive());
    EXPECT_EQ(view.LiftedScrew(), 0);
    EXPECT_EQ(clicker->lockedClick->PlayCount(), 1);
    EXPECT_EQ(clicker->pullScrew->PlayCount(), 1);
}

}  // namespace
