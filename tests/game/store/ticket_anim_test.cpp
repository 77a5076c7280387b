// The currency fly-in and the single flying ticket, run frame by frame: what the counter text
// shows as icons land, how many icons fly, when the completion action runs, and that the
// ticket plays on while game time is frozen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/profile/game_manager.hpp"
#include "game/store/ticket.hpp"
#include "game/store/ticket_anim.hpp"
#include "tests/game/menu/menu_test_support.hpp"
#include "tests/game/profile/profile_test_support.hpp"

namespace {

using game::GameManager;
using game::RewardType;

// Drives the currency fly-in and the flying ticket through a real engine, one frame at a time, and
// checks what a player would see and hear. SetUp builds a fly-in object with a counter text, a
// sound source and an icon template; Watch then steps frames and records into shown, mostIcons,
// iconsEver and now, which the tests compare with worked-out values. Those records carry over
// between Watch calls, so a test that starts several fly-ins has to reset them before each one.
// The last test sets up its own ticket and borrows just the sound source.
class TicketAnimTest : public profile_test::CleanPrefs {
  protected:
    void SetUp() override {
        profile_test::CleanPrefs::SetUp();
        engine::SceneObject* root = engine::CreateObject("TicketAnim");
        anim = root->AddComponent<game::TicketAnim>();
        engine::SceneObject* counter = engine::CreateObject("screwText");
        counter->GetTransform().SetPosition({4, 7, 0});
        anim->screwText = counter->AddComponent<engine::Text>();
        anim->screwText->text = "start";
        anim->sfx = engine::CreateObject("sfx")->AddComponent<engine::AudioSource>();
        anim->screwClip = menu_test::GameClips().Find("Menu/RewardClaimEffect");
        anim->screwSprite = nullptr;
        anim->imageTemplate.build = [](engine::SceneObject* parent) {
            engine::SceneObject* icon = engine::CreateObject("icon", parent);
            icon->AddComponent<engine::Image>();
            icon->SetActive(false);
            return icon;
        };
    }

    /// Runs frames of 1/60 s until `seconds` have passed, noting each new counter text and the
    /// largest number of icons out at once.
    void Watch(float seconds) {
        // The added half rounds to the nearest frame. For 3.6 s the product may come out just
        // under 216, and a bare cast would then drop a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            eng.Frame(1.0f / 60);
            // The clock moves on after the frame, so an action that runs inside Frame reads the
            // time at which the previous frame ended. The lower timing bound allows one frame for
            // this.
            now += 1.0 / 60;
            const std::string& text = anim->screwText->text;
            // Only a change adds an entry, so a text that stays up for many frames is listed once.
            if (shown.empty() || shown.back() != text) shown.push_back(text);
            int out = 0;
            for (std::size_t c = 0; c < anim->GetTransform().ChildCount(); ++c) {
                // An icon already marked for destruction may still be a child, so it is left out
                // of the count.
                out += !anim->GetTransform().GetChild(c)->Owner()->IsDestroyPending();
            }
            mostIcons = std::max(mostIcons, out);
            iconsEver = std::max(iconsEver, out);
        }
    }

    // Declared before the engine, so it is constructed first and destroyed last.
    menu_test::MixerScope audio;
    engine::Engine eng;
    game::TicketAnim* anim = nullptr;
    std::vector<std::string> shown;
    int mostIcons = 0;
    int iconsEver = 0;
    double now = 0;
};

TEST(TicketAnimStep, TenthsRoundToTheNearestWithHalvesToEven) {
    struct Case {
        int amount, step;
    };
    // Halves go to the even neighbour: 15 gives 1.5 and so 2, 25 gives 2.5 and also 2, 35 gives
    // 3.5 and so 4. Amounts 0 and 1 would round to 0 but yield 1, the smallest step.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{10, 1}, Case{11, 1}, Case{15, 2},
                         Case{25, 2}, Case{35, 4}, Case{45, 4}, Case{500, 50}}) {
        EXPECT_EQ(game::TicketAnim::StepFor(c.amount), c.step) << c.amount;
    }
}

TEST_F(TicketAnimTest, TheCounterShowsRunningValuesBelowTheTotalAndTheActionWritesIt) {
    struct Case {
        int amount;
        std::vector<std::string> running;
        int landings;
    };
    // The texts after each of count landings: run(40, 4, 8) is "44", "48" and so on up to "72".
    const auto run = [](int start, int step, int count) {
        std::vector<std::string> out;
        for (int k = 1; k <= count; ++k) out.push_back(std::to_string(start + k * step));
        return out;
    };
    const Case cases[] = {
        {0, {}, 0},
        // One icon lands on the total itself: the fly-in writes nothing.
        {1, {}, 1},
        {25, run(40, 2, 10), 10},
        // 36 and 40 are not below 35: the last two landings write nothing.
        {35, run(40, 4, 8), 10},
        {500, run(40, 50, 9), 10},
    };
    for (const Case& c : cases) {
        // Each case's action adds to the stored balance, so it goes back to 40 before the next
        // case.
        GameManager::SetGoldenScrews(40);
        anim->screwText->text = "start";
        shown.clear();
        mostIcons = iconsEver = 0;
        audio.mixer.ClearHistory();
        double doneAt = -1;
        now = 0;
        anim->GiveReward(RewardType::GoldScrew, c.amount, [this, &doneAt, &c] {
            doneAt = now;
            GameManager::SetGoldenScrews(GameManager::GoldenScrews() + c.amount);
            anim->screwText->text = std::to_string(GameManager::GoldenScrews());
        });
        // Ten icons need about 2.5 s, at most 2.7 s with the frame overruns, so 3.6 s covers the
        // longest case and leaves time to notice a late change.
        Watch(0.21f * 10 + 1.5f);
        std::vector<std::string> expected{"start"};
        expected.insert(expected.end(), c.running.begin(), c.running.end());
        // For 500 the tenth landing would reach 540, the total itself, so the fly-in stops at 490
        // and this last entry comes from the action.
        expected.push_back(std::to_string(40 + c.amount));
        EXPECT_EQ(shown, expected) << c.amount;
        EXPECT_EQ(menu_test::Starts(audio.mixer, "Menu/RewardClaimEffect"), c.landings) << c.amount;
        EXPECT_LE(mostIcons, 2) << "at most two icons are out at a time";
        EXPECT_EQ(iconsEver > 0, c.amount > 0) << c.amount;
        EXPECT_EQ(anim->GetTransform().ChildCount(), 0u) << "every icon removed itself";
        // After the last icon leaves, time + 0.2 s; with no icon that is all there is. Each wait
        // ends on a frame, so each may run up to one frame over (and the clock is read a frame
        // apart).
        const int icons = std::min(c.amount, 10);
        // With ten icons this is 2.51 s, with none 0.41 s.
        const double expectedDone = icons * 0.21 + 0.41;
        EXPECT_GE(doneAt, expectedDone - 1 / 60.0 - 1e-6) << c.amount;
        EXPECT_LE(doneAt, expectedDone + (icons + 1) / 60.0 + 1e-6) << c.amount;
    }
}

TEST_F(TicketAnimTest, OtherRewardTypesShowNothingAndNeverComplete) {
    bool done = false;
    anim->GiveReward(RewardType::BgScreen, 5, [&done] { done = true; });
    Watch(3);
    EXPECT_FALSE(done);
    EXPECT_EQ(iconsEver, 0);
    EXPECT_EQ(shown, std::vector<std::string>{"start"});
}

TEST_F(TicketAnimTest, RemovingTheObjectEndsTheFlyInWithoutItsAction) {
    GameManager::SetGoldenScrews(0);
    bool done = false;
    anim->GiveReward(RewardType::GoldScrew, 25, [&done] { done = true; });
    Watch(0.5f);
    // Half a second in, most of the ten icons are still to come. From here Watch can't be used,
    // because it reads through anim every frame.
    engine::Destroy(anim->Owner());
    eng.Frame(1.0f / 60);
    eng.RunFor(3);
    EXPECT_FALSE(done);
    EXPECT_EQ(eng.RunningRoutineCount(), 0u);
}

TEST_F(TicketAnimTest, ATicketGrowsFliesDropsAndRemovesItselfWhileGameTimeIsFrozen) {
    engine::SceneObject* target = engine::CreateObject("target");
    target->GetTransform().SetPosition({10, -5, 0});
    engine::SceneObject* object = engine::CreateObject("Ticket");
    // Kept inactive while its fields are filled in, since activation starts it: the appear sound
    // is expected right after SetActive(true), before any frame has run.
    object->SetActive(false);
    auto* ticket = object->AddComponent<game::Ticket>();
    ticket->scaleDuration = 0.3f;
    ticket->target = target;
    ticket->source = anim->sfx;
    ticket->appearClip = menu_test::GameClips().Find("Menu/SkinClaimEffect");
    ticket->dropClicp = menu_test::GameClips().Find("Menu/SkinSelectEffect");
    engine::Time::SetTimeScale(0);
    object->SetActive(true);
    EXPECT_EQ(menu_test::Starts(audio.mixer, "Menu/SkinClaimEffect"), 1);
    // The reference turns false once the object is gone, which the raw pointer could not show.
    const engine::Ref<engine::SceneObject> ref(object);
    eng.RunFor(0.15f);
    const float half = object->GetTransform().LocalScale().x;
    // sin(pi/4) of the way from 1 to 0.3 after half the growth.
    EXPECT_NEAR(half, 1 - 0.7f * 0.7071f, 0.05f);
    // Now 0.35 s in, past the 0.3 s of scaling, so the scale must have settled at its end value.
    eng.RunFor(0.2f);
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 0.3f, 1e-4);
    eng.RunFor(0.3f);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(object->GetTransform().Position().x, 10, 0.05f);
    EXPECT_EQ(menu_test::Starts(audio.mixer, "Menu/SkinSelectEffect"), 1);
    eng.RunFor(0.35f);
    EXPECT_FALSE(ref) << "removed 0.3 s after the drop";
    engine::Time::SetTimeScale(1);
}

}  // namespace
