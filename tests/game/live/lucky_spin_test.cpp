// The menu's prize wheel, whole scene headless: the level count on the menu button, a spin from
// the earned count through the turn to the stop and its prize, the video spin, the fairness of
// the draw, and the wheel art agreeing with the stop table.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/audio/audio_source.hpp"
#include "engine/device/random.hpp"
#include "engine/ui/image.hpp"
#include "tests/game/live/live_menu_fixture.hpp"

namespace {

using game::GameManager;
using game::LuckySpinManager;
using live_test::LiveMenu;

// Drives the wheel of the full menu scene by clicks and by direct calls, and checks the profile,
// the panels and the drawn turn against one another. The tests store the earned count first and
// open the menu after it, so the menu comes up with that count. Sector and prize are different
// numbers here: a stop angle gives one of eight sectors, and kRewardOfSector turns that into one
// of six prizes.
class Wheel : public LiveMenu {
  protected:
    static void Earned(int levels) { LuckySpinManager::SetSpinnerLevelsCompleted(levels); }
    float Fill() const { return Spin()->unlockingFillerImage->FillAmount(); }
    std::string Count() const { return Spin()->unlockingSliderText->text; }
    /// The wheel's drawn turn, 0 to 360 degrees.
    float DrawnAngle() const {
        // fmod keeps the sign of its input, so a turn of -90 stays -90 and needs 360 added to read
        // as 270.
        float a = std::fmod(Spin()->wheel->GetTransform().LocalEulerAngles().z, 360.0f);
        return a < 0 ? a + 360 : a;
    }
    /// The profile's change for each prize of the test wheel (see kPrizes).
    struct Balances {
        // The order matters: PrizeOf and Now fill these by position. The defaulted comparison
        // covers all four, so a prize paid in the wrong currency shows up as well as a wrong
        // amount.
        int golden, silver, blue, nuts;
        bool operator==(const Balances&) const = default;
    };
    static Balances Now() {
        return {GameManager::GoldenScrews(), GameManager::SilverCards(), GameManager::BlueCards(),
                GameManager::NutSkinUnlock()};
    }
    static Balances PrizeOf(int reward) {
        // Indexed by prize, not by sector, and kept in step with kPrizes by hand: prize 3 is 1000
        // blue tickets and prize 5 one nut skin. The index is not checked, so it must be 0 to 5.
        const Balances prizes[] = {{1, 0, 0, 0},    {10, 0, 0, 0}, {100, 0, 0, 0},
                                   {0, 0, 1000, 0}, {0, 7, 0, 0},  {0, 0, 0, 1}};
        return prizes[reward];
    }
    /// Opens the wheel with an earned spin and spins it to its end.
    void SpinToTheEnd() {
        // Needs an open menu with an earned spin, since without one the click brings up the lock
        // label and not the wheel panel.
        ASSERT_EQ(Click("spinner"), "");
        ASSERT_TRUE(On("LuckySpinManager/wheelPanel"));
        ASSERT_EQ(Run("click LuckySpinManager/spinBtn"), "");
        // The turn takes 2.016 s in the test data; the extra 0.2 s carries the run past its last
        // frame.
        Seconds(Spin()->timeToRotateWheel + 0.2f);
        ASSERT_FALSE(Spin()->isStartSpin);
    }
};

TEST_F(Wheel, TheMenuButtonShowsTheCountCappedAtTheTarget) {
    struct Case {
        int stored;
        const char* shown;
        float fill;
        bool earned;
        int storedAfter;
    };
    // A count above the target is cut in storage as well as on the button: 13 reads "10 / 10" and
    // is 10 when read back. Below the target nothing is changed, so 4 stays 4 and fills 0.4 of the
    // button.
    const Case cases[] = {
        {0, "0 / 10", 0, false, 0},    {4, "4 / 10", 0.4f, false, 4},
        {9, "9 / 10", 0.9f, false, 9}, {10, "10 / 10", 1, true, 10},
        {13, "10 / 10", 1, true, 10},  {2000000000, "10 / 10", 1, true, 10},
    };
    for (const Case& c : cases) {
        Earned(c.stored);
        Open();
        EXPECT_EQ(Count(), c.shown) << c.stored;
        EXPECT_FLOAT_EQ(Fill(), c.fill) << c.stored;
        EXPECT_EQ(On("MainMenuManager/spinner/indicator"), c.earned) << c.stored;
        EXPECT_EQ(LuckySpinManager::SpinnerLevelsCompleted(), c.storedAfter) << c.stored;
        // The same click has two outcomes, told apart by the earned count: the wheel opens, or the
        // lock label explains what is missing.
        ASSERT_EQ(Click("spinner"), "");
        EXPECT_EQ(On("LuckySpinManager/wheelPanel"), c.earned) << c.stored;
        EXPECT_EQ(On("MainMenuManager/spinner/lockLabel"), !c.earned) << c.stored;
        if (!c.earned) {
            EXPECT_EQ(TextOf("spinner/lockLabel/text"), "Play 10 levels to spin");
        }
    }
}

TEST_F(Wheel, ASpinPaysItsCountAndPrizeAtOnceThenStopsOnThatPrizesSector) {
    AllowVideos();
    Earned(10);
    // A fixed seed makes the draw repeatable, yet the expected prize is still worked out from the
    // drawn angle, so no particular stop is assumed.
    engine::Random::Reseed(7);
    Open();
    audio.mixer.ClearHistory();
    const Balances before = Now();
    ASSERT_EQ(Click("spinner"), "");
    EXPECT_FALSE(On("MainMenuManager/spinner/indicator"));
    ASSERT_EQ(Run("click LuckySpinManager/spinBtn"), "");
    // Before the wheel has moved far: the count is spent and the button is off.
    EXPECT_EQ(LuckySpinManager::SpinnerLevelsCompleted(), 0);
    // So is the prize, in the same write: the turning wheel only shows it.
    const int sector = static_cast<int>(std::lround(std::fmod(Spin()->finalAngle, 360.0f) / 45));
    // The whole turns are dropped from the final angle before the sector is taken: a remainder of
    // 270 is sector 6, which pays prize 4, the 7 silver tickets.
    const int reward = LuckySpinManager::kRewardOfSector[static_cast<std::size_t>(sector)];
    const Balances paidAtOnce = Now();
    EXPECT_EQ((Balances{paidAtOnce.golden - before.golden, paidAtOnce.silver - before.silver,
                        paidAtOnce.blue - before.blue, paidAtOnce.nuts - before.nuts}),
              PrizeOf(reward))
        << "sector " << sector;
    // Nothing may be left waiting to be written at this point, or a game closed during the turn
    // could lose the prize or keep the spent count.
    EXPECT_FALSE(engine::Prefs().HasPendingChanges());
    EXPECT_EQ(Count(), "0 / 10");
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_FALSE(Spin()->spinBtn->interactable);
    EXPECT_EQ(Spin()->Owner()->GetComponent<engine::AudioSource>()->PlayCount(), 1);
    // A second press (or call) mid-spin neither restarts the turn nor draws again.
    const float target = Spin()->finalAngle;
    // Half a second is well inside the 2.016 s turn, so the wheel is still moving when the second
    // start comes.
    Seconds(0.5f);
    const float partWay = Spin()->runingAngle;
    EXPECT_GT(partWay, 0);
    // Called directly because the button is already off; this way the method's own refusal is
    // tested and not just the button's. A new draw would most likely change the target, and a
    // restart would drop the running angle back.
    Spin()->StartSpin();
    EXPECT_EQ(Spin()->finalAngle, target);
    Frames(1);
    EXPECT_GE(Spin()->runingAngle, partWay);

    // Waiting the full turn time on top of the half second already run puts this past the stop.
    Seconds(Spin()->timeToRotateWheel);
    ASSERT_FALSE(Spin()->isStartSpin);
    EXPECT_FLOAT_EQ(Spin()->rewardedAngle, static_cast<float>(sector * 45));
    // The wheel is drawn exactly at the stop, not a hair before it.
    EXPECT_NEAR(DrawnAngle(), Spin()->rewardedAngle, 1e-3f);
    const Balances after = Now();
    EXPECT_EQ(after, paidAtOnce) << "the stop paid again";
    // The log names the sector, not the prize, and must do so once: a stop handled on two frames
    // would log twice.
    EXPECT_EQ(engine::LogSink::CountOf("rewarded " + std::to_string(sector)), 1u);
    EXPECT_TRUE(On("LuckySpinManager/congratulationsPanel"));
    EXPECT_FALSE(On("LuckySpinManager/spinBtn"));
    EXPECT_TRUE(On("LuckySpinManager/videoSpinbtn"));
    EXPECT_EQ(TextOf("goldScrew"), std::to_string(after.golden));
    Seconds(1);
    EXPECT_EQ(Sent("start_spin_"), 1u);
    EXPECT_TRUE(SentAsNameParameterAndValue("start_spin_"));
}

TEST_F(Wheel, EachStopAngleShowsTheSectorsPrizeAndPaysNothingMore) {
    struct Case {
        float angle;
        const char* log;
        int reward;
    };
    // The last column is the prize, so sectors 0 and 4 both expect prize 0. The 179.6 case checks
    // that an angle a little short of a stop still counts as that stop, sector 4.
    const Case cases[] = {
        {0, "rewarded 0", 0},   {45, "rewarded 1", 1},  {90, "rewarded 2", 2},
        {135, "rewarded 3", 3}, {180, "rewarded 4", 0}, {225, "rewarded 5", 1},
        {270, "rewarded 6", 4}, {315, "rewarded 7", 5}, {179.6f, "rewarded 4", 0},
    };
    Open();
    for (const Case& c : cases) {
        // Clearing the profile and the log for each case lets the balances and the log count be
        // compared as they stand, without a difference from the case before.
        engine::Prefs().DeleteAll();
        engine::LogSink::Clear();
        Spin()->GiveReward(c.angle);
        EXPECT_EQ(engine::LogSink::CountOf(c.log), 1u) << c.angle;
        EXPECT_EQ(Spin()->rewardImage->sprite,
                  Spin()->rewards.at(static_cast<std::size_t>(c.reward)).rewardData.at(0).rewardSprite)
            << c.angle;
        EXPECT_EQ(Now(), (Balances{0, 0, 0, 0})) << c.angle;
        // Showing and paying are separate steps: GiveReward has left the balances at zero, and
        // this call alone pays.
        Spin()->GrantPrize(c.reward);
        EXPECT_EQ(Now(), PrizeOf(c.reward)) << c.angle;
    }
    // Off the sectors: no prize of its own, another spin instead, which pays its own.
    engine::Prefs().DeleteAll();
    // 100 lies between the stops at 90 and 135 and is close to neither.
    Spin()->GiveReward(100);
    EXPECT_TRUE(Spin()->isStartSpin);
    const int sector = Spin()->SectorAt(std::fmod(Spin()->finalAngle, 360.0f));
    // A negative sector means the angle is on no stop; it has to be ruled out before the cast
    // below, which would turn it into a huge index.
    ASSERT_GE(sector, 0);
    EXPECT_EQ(Now(), PrizeOf(LuckySpinManager::kRewardOfSector[static_cast<std::size_t>(sector)]));
}

TEST_F(Wheel, ThePrizeUnderThePointerAtEachStopIsTheOneGranted) {
    Earned(10);
    Open();
    ASSERT_EQ(Click("spinner"), "");
    engine::SceneObject* pointer = eng.Find("LuckySpinManager/pointer");
    ASSERT_NE(pointer, nullptr);
    std::vector<engine::SceneObject*> prizes;
    for (engine::Transform* child : Spin()->wheel->GetTransform().Children()) {
        if (child->Owner()->Name() == "prize") prizes.push_back(child->Owner());
    }
    // Eight icons for six prizes: two of the prizes sit on two sectors each.
    ASSERT_EQ(prizes.size(), 8u);
    for (int sector = 0; sector < 8; ++sector) {
        // The wheel is set to each stop by hand, so the check depends on neither the draw nor the
        // turn.
        Spin()->wheel->GetTransform().SetLocalEulerAngles({0, 0, 45.0f * sector});
        // The prize nearest the pointer, on the wheel as drawn.
        engine::SceneObject* nearest = nullptr;
        // Larger than any distance in the scene, so the first prize is taken and the nearest one
        // is never null.
        float best = 1e9f;
        for (engine::SceneObject* prize : prizes) {
            const engine::Vec3 d =
                prize->GetTransform().Position() - pointer->GetTransform().Position();
            const float dist = std::hypot(d.x, d.y);
            if (dist < best) best = dist, nearest = prize;
        }
        const int reward = LuckySpinManager::kRewardOfSector[static_cast<std::size_t>(sector)];
        // The six prizes of the test data have six different sprites, so the sprite alone tells
        // which prize is under the pointer.
        const auto* icon = nearest->FindDescendant("icon")->GetComponent<engine::Image>();
        EXPECT_EQ(
            icon->sprite,
            Spin()->rewards.at(static_cast<std::size_t>(reward)).rewardData.at(0).rewardSprite)
            << "stop " << 45 * sector;
    }
}

TEST_F(Wheel, AfterAVideoSpinThereIsNoVideoButtonAndClosingClosesTheWheel) {
    AllowVideos();
    // 12 is cut to 10 and the first spin spends it all, so the second spin can come only from the
    // video.
    Earned(12);
    Open();
    SpinToTheEnd();
    ASSERT_EQ(Run("click LuckySpinManager/videoSpinbtn"), "");
    EXPECT_FALSE(On("LuckySpinManager/videoSpinbtn"));
    ASSERT_EQ(videos.shown, 1);
    videos.Finish();
    // The second turn is watched: the congratulations step aside until it stops.
    EXPECT_TRUE(Spin()->isStartSpin);
    Seconds(0.2f);  // the closing pop
    EXPECT_FALSE(On("LuckySpinManager/congratulationsPanel"));
    Seconds(Spin()->timeToRotateWheel + 0.2f);
    EXPECT_TRUE(On("LuckySpinManager/congratulationsPanel"));
    EXPECT_FALSE(On("LuckySpinManager/videoSpinbtn"));
    ASSERT_EQ(Run("click LuckySpinManager/congrtClaim"), "");
    Seconds(0.7f);
    EXPECT_FALSE(On("LuckySpinManager/congratulationsPanel"));
    EXPECT_FALSE(On("LuckySpinManager/wheelPanel"));
    EXPECT_EQ(Sent("extra_spin_by_ad"), 1u);
    EXPECT_EQ(Sent("start_spin_"), 2u);
}

TEST_F(Wheel, WithoutAVideoTheVideoButtonGoesAndNothingSpins) {
    AllowVideos();
    // The facade looks up this same object, so the change counts although the videos were set up
    // before it.
    videos.ready = false;
    Earned(10);
    Open();
    SpinToTheEnd();
    // Taken after the first spin, so its prize is already included.
    const Balances before = Now();
    ASSERT_EQ(Run("click LuckySpinManager/videoSpinbtn"), "");
    EXPECT_FALSE(On("LuckySpinManager/videoSpinbtn"));
    EXPECT_EQ(videos.shown, 0);
    // Longer than a whole turn: a spin that had wrongly started would be over by now, and the
    // balances would give it away.
    Seconds(3);
    EXPECT_FALSE(Spin()->isStartSpin);
    EXPECT_EQ(Now(), before);
    // A plain close keeps the wheel open.
    ASSERT_EQ(Run("click LuckySpinManager/congrtClaim"), "");
    Seconds(0.7f);
    EXPECT_TRUE(On("LuckySpinManager/wheelPanel"));
}

TEST_F(Wheel, OverEightThousandSeededSpinsEverySectorComesUpAnEighthOfTheTime) {
    Open();
    constexpr int kSpins = 8000;
    // Seeded after the menu is open, so that draws made while it loads cannot shift the sequence.
    engine::Random::Reseed(20261224);
    std::array<int, 8> hits{};
    for (int i = 0; i < kSpins; ++i) {
        Spin()->SetAngle();
        const float stop = std::fmod(Spin()->finalAngle, 360.0f);
        const int sector = static_cast<int>(stop / 45);
        // Multiples of 45 are exact in a float, so plain equality works: a stop at 50 would
        // truncate to sector 1 and fail against 45.
        ASSERT_EQ(stop, 45.0f * sector) << "a stop between sectors";
        ++hits[static_cast<std::size_t>(sector)];
    }
    for (int sector = 0; sector < 8; ++sector) {
        // 1000 hits expected, 100 either way. Chance alone spreads a fair draw by about 30, so the
        // margin is over three times that.
        EXPECT_NEAR(hits[static_cast<std::size_t>(sector)], kSpins / 8, kSpins / 8 / 10)
            << "sector " << sector;
    }
    // The same seed draws the same stops.
    engine::Random::Reseed(20261224);
    std::array<int, 8> again{};
    for (int i = 0; i < kSpins; ++i) {
        Spin()->SetAngle();
        ++again[static_cast<std::size_t>(std::fmod(Spin()->finalAngle, 360.0f) / 45)];
    }
    EXPECT_EQ(again, hits);
}

TEST(WheelArt, EverySectorSitsAtItsStopAngleAndSharesItsColourOnlyWithItsPrize) {
    std::ifstream in(PLANKFALL_TEST_CONTENT_DIR "/art/wheel.svg");
    ASSERT_TRUE(in);
    std::stringstream svg;
    svg << in.rdbuf();
    const std::string text = svg.str();
    // <path id="sector-K" data-prize="P" d="M cx cy L x1 y1 A r r 0 0 1 x2 y2 Z" fill="#...">
    const std::regex sectorPath(
        R"re(<path id="sector-(\d)" data-prize="(\d)" d="M([\d.]+) ([\d.]+) L([\d.-]+) ([\d.-]+) A[\d.]+ [\d.]+ 0 0 1 ([\d.-]+) ([\d.-]+) Z" fill="(#[0-9a-f]{6})")re");
    std::map<int, std::string> fillOf;
    std::map<int, int> prizeOf;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), sectorPath);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const int sector = std::stoi(m[1]);
        const double cx = std::stod(m[3]), cy = std::stod(m[4]);
        // Each edge's angle clockwise from the top (SVG's y grows downward).
        auto clockwise = [&](double x, double y) {
            // The arguments are swapped from the usual order so that 0 points up and angles grow
            // clockwise: a point straight right of the centre gives 90, one straight left gives
            // -90 and so 270.
            double a = std::atan2(x - cx, cy - y) * 180 / 3.14159265358979;
            return a < 0 ? a + 360 : a;
        };
        const double a1 = clockwise(std::stod(m[5]), std::stod(m[6]));
        const double a2 = clockwise(std::stod(m[7]), std::stod(m[8]));
        double span = a2 - a1;
        // Sector 0 straddles the top, from 337.5 to 22.5: the difference of -315 becomes 45, and
        // its middle, 360, wraps to 0.
        if (span < 0) span += 360;
        EXPECT_NEAR(span, 45, 0.01) << "sector " << sector;
        EXPECT_NEAR(std::fmod(a1 + span / 2, 360), 45.0 * sector, 0.01) << "sector " << sector;
        prizeOf[sector] = std::stoi(m[2]);
        fillOf[sector] = m[9];
    }
    // A path the pattern does not match is passed over silently, and a repeated sector number
    // overwrites the earlier one; either way fewer than eight are left.
    ASSERT_EQ(fillOf.size(), 8u);
    for (int a = 0; a < 8; ++a) {
        const int prize = LuckySpinManager::kRewardOfSector[static_cast<std::size_t>(a)];
        EXPECT_EQ(prizeOf[a], prize) << "sector " << a;
        for (int b = 0; b < 8; ++b) {
            const bool samePrize =
                prize == LuckySpinManager::kRewardOfSector[static_cast<std::size_t>(b)];
            // Checked in both directions: sectors 0 and 4 share a prize and must share a colour,
            // while sectors with different prizes must differ.
            EXPECT_EQ(fillOf[a] == fillOf[b], samePrize) << "sectors " << a << " and " << b;
        }
    }
}

}  // namespace
