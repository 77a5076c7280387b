// Whatever the player does (taps, power-ups, undos, taps while an undo runs), the holes keep
// telling the truth about the screws: every hole's `screw` and `isEmpty` agree with where the
// screws sit, and the fallen count agrees with the planks marked fallen. Played as many seeded
// random sequences over several boards; a failure names the seed and the steps that led to it.

#include <fstream>
#include <random>
#include <sstream>

#include "game/puzzle/hammer_object.hpp"
#include "game/puzzle/holes_references_setter.hpp"
#include "game/puzzle/screw_destroyer.hpp"
#include "game/puzzle/state_recoder.hpp"
#include "puzzle_fixture.hpp"

namespace {

constexpr const char* kOnePlank = R"({
    "holes": [[-1.5, 1.0], [1.5, 1.0], [-3.6, 5.0], [3.6, 5.0]],
    "planks": [{"from": 0, "to": 1, "width": 0.9}],
    "screws": [0, 1]})";

// Two crossing planks share hole 2; a third hangs on one screw; a locked extra hole.
constexpr const char* kCrossing = R"({
    "holes": [[-2.0, 0.0], [2.0, 0.0], [0.0, 0.0], [0.0, -3.0], [0.0, 3.0], [-3.6, 5.5],
              [3.6, 5.5], {"at": [0.0, 6.0], "locked": true}, [-3.0, -1.6], [3.0, -4.5]],
    "planks": [{"from": 0, "to": 1, "width": 0.9},
               {"from": 3, "to": 4, "width": 0.9, "order": 1},
               {"at": [-3.0, -2.9], "angle": 90, "length": 3.2, "order": 2}],
    "screws": [0, 1, 2, 3, 8]})";

std::string ShippedLevel4Normal() {
    std::ifstream in(std::string(PLANKFALL_TEST_CONTENT_DIR) + "/levels/level_04.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str())["normal"]["layout"].dump();
}

class UndoInvariant : public test::PuzzleScene {
protected:
    game::ScrewDestroyer& Destroyer() { return *engine::FindObjectOfType<game::ScrewDestroyer>(); }

    static bool Removed(const game::ScrewHandler& s) { return s.GetTransform().LocalScale().x <= 0; }
    static bool SitsAt(const game::ScrewHandler& s, const game::HoleHandler& h) {
        return engine::Vec2::Distance(s.GetTransform().Position().xy(),
                                      h.GetTransform().Position().xy()) < 1e-3f;
    }
    int IndexOf(const game::ScrewHandler* s) const {
        for (std::size_t i = 0; i < view.screws.size(); ++i) {
            if (view.screws[i] == s) return static_cast<int>(i);
        }
        return -1;
    }
    int IndexOf(const game::HoleHandler* h) const {
        for (std::size_t i = 0; i < view.holes.size(); ++i) {
            if (view.holes[i] == h) return static_cast<int>(i);
        }
        return -1;
    }

    /// The first way the board disagrees with itself, or "" when it does not.
    std::string Violation() const {
        const game::ScrewHandler* lifted = view.clicker->currentPulledScrew.Get();
        for (std::size_t i = 0; i < view.holes.size(); ++i) {
            const game::HoleHandler& h = *view.holes[i];
            const std::string hole = "hole " + std::to_string(i);
            if (const game::ScrewHandler* s = h.screw.Get()) {
                const std::string screw = "screw " + std::to_string(IndexOf(s));
                if (Removed(*s)) return hole + " claims " + screw + ", which was removed";
                if (s->hole.Get() != &h) return hole + " claims " + screw + ", whose hole is another";
                if (!SitsAt(*s, h)) return hole + " claims " + screw + ", which sits elsewhere";
                if (h.isEmpty) return hole + " reads free although it holds " + screw;
                continue;
            }
            for (const game::ScrewHandler* s : view.screws) {
                // The lifted screw's hole may read free and hold none: a second tap drives it back.
                if (!Removed(*s) && SitsAt(*s, h) && !(s == lifted && h.isEmpty)) {
                    return hole + " holds no screw while screw " + std::to_string(IndexOf(s)) +
                           " sits in it";
                }
            }
            if (h.blocksCollided.empty() && !h.isEmpty) {
                return hole + " has no screw and no plank over it, yet reads taken";
            }
        }
        for (std::size_t j = 0; j < view.screws.size(); ++j) {
            const game::ScrewHandler& s = *view.screws[j];
            const std::string screw = "screw " + std::to_string(j);
            if (Removed(s)) {
                if (&s == lifted) return screw + " was removed but is still lifted";
                continue;
            }
            const game::HoleHandler* h = s.hole.Get();
            if (!h) return screw + " is on the board in no hole";
            if (!SitsAt(s, *h)) return screw + " is away from its hole " + std::to_string(IndexOf(h));
        }
        int marked = 0;
        for (const game::BlockHandler* b : view.planks) marked += b->isDroped ? 1 : 0;
        if (view.trigger->currentBlocks != marked) {
            return "the trigger counts " + std::to_string(view.trigger->currentBlocks) +
                   " fallen planks while " + std::to_string(marked) + " are marked fallen";
        }
        return "";
    }

    /// Runs frames until the planks rest (at least a third of a second, at most four seconds).
    void Settle() {
        for (int f = 0; f < 240; ++f) {
            Frames(1);
            if (f >= 20 && view.Settled()) return;
        }
    }

    /// Plays `steps` random actions from `seed`; returns the log of the first violation or "".
    std::string Play(unsigned seed, int steps) {
        std::mt19937 rng(seed);
        // The standard engine's raw output is the same everywhere; distributions are not.
        auto pick = [&rng](unsigned n) { return static_cast<int>(rng() % n); };
        const int holes = static_cast<int>(view.holes.size());
        std::string log;
        for (int step = 0; step < steps; ++step) {
            const int roll = pick(100);
            std::string did;
            if (roll < 62) {
                const int h = pick(static_cast<unsigned>(holes));
                did = "tap " + std::to_string(h);
                TapHole(h);
            } else if (roll < 80) {
                did = "undo";
                Destroyer().Undo();
                if (pick(2) == 0) {
                    // A tap at some moment while the waves run.
                    const int wait = 1 + pick(90);
                    const int h = pick(static_cast<unsigned>(holes));
                    did += " (tap " + std::to_string(h) + " after " + std::to_string(wait) + " frames)";
                    Frames(wait);
                    TapHole(h);
                }
                Seconds(1.8f);
            } else if (roll < 88) {
                did = "arm removal";
                Destroyer().StartBlink();
            } else if (roll < 92) {
                did = "stop removal";
                Destroyer().StopBlink();
            } else if (roll < 97) {
                did = "hammer";
                engine::FindObjectOfType<game::HammerObject>()->StartShake();
            } else {
                did = "open extra hole";
                auto* holesSetter = engine::FindObjectOfType<game::HolesReferencesSetter>();
                if (game::HoleHandler* extra = holesSetter->extraHole.Get()) extra->isLocked = false;
                if (engine::SceneObject* cover = holesSetter->extraHoleSprite.Get()) cover->SetActive(false);
            }
            Settle();
            log += "  " + std::to_string(step + 1) + ". " + did + "\n";
            if (const std::string v = Violation(); !v.empty()) return log + "then: " + v;
        }
        return "";
    }
};

TEST_F(UndoInvariant, HolesAgreeWithTheScrewsAfterEverySeededSequence) {
    const std::vector<std::pair<const char*, std::string>> boards = {
        {"one plank", kOnePlank},
        {"crossing planks and a locked hole", kCrossing},
        {"level 4 normal", ShippedLevel4Normal()},
    };
    for (const auto& [name, json] : boards) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            Load(json);
            ASSERT_FALSE(HasFatalFailure()) << name;
            const std::string failure = Play(seed, 25);
            ASSERT_TRUE(failure.empty()) << name << ", seed " << seed << ":\n" << failure;
        }
    }
}

// The sequence first found by hand on level 4: lift screw 0, tap hole 1 (screw 0 drops back,
// screw 1 is lifted), drive it into a free hole, undo.
TEST_F(UndoInvariant, UndoAfterSwitchingTheLiftedScrewGivesItsHoleBack) {
    Load(kOnePlank);
    TapHole(0);
    TapHole(1);
    TapHole(2);
    Seconds(0.5f);
    Destroyer().Undo();
    Seconds(2.0f);
    EXPECT_EQ(Hole(1).screw.Get(), &Screw(1));
    EXPECT_FALSE(Hole(1).isEmpty);
    // Screw 1 can be lifted again, and no other screw can be driven in on top of it.
    TapHole(0);
    TapHole(1);
    EXPECT_EQ(view.LiftedScrew(), 1);
    EXPECT_EQ(Hole(0).screw.Get(), &Screw(0));
    EXPECT_EQ(Violation(), "");
}

}  // namespace
