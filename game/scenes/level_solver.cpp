#include "game/scenes/level_solver.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/engine.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "game/puzzle/block_handler.hpp"
#include "game/puzzle/hole_handler.hpp"
#include "game/puzzle/puzzle_probe.hpp"
#include "game/puzzle/puzzle_script_commands.hpp"
#include "game/puzzle/screw_handler.hpp"
#include "game/scenes/level_check.hpp"

namespace game {
namespace {

/// Below this the plank has left the board and is on its way into the trigger.
constexpr float kOffBoardY = -11.0f;

bool OnBoard(const BlockHandler* b) {
    return b && !b->isDroped && b->Owner()->ActiveInHierarchy() &&
           b->GetTransform().Position().y >= kOffBoardY;
}

bool OnBoardPlank(const engine::HingeJoint2D* j) {
    return j && OnBoard(j->Owner()->GetComponent<BlockHandler>());
}

/// Where the planks still on the board are pinned to the world now.
std::vector<engine::Vec2> PinnedPoints(const PuzzleView& v) {
    std::vector<engine::Vec2> points;
    for (BlockHandler* b : v.planks) {
        if (!OnBoard(b)) continue;
        for (const auto& j : b->myJoints) {
            if (j && j->IsPinned() && !j->ConnectedBody()) points.push_back(j->ConnectedAnchor());
        }
    }
    return points;
}

bool Near(const HoleHandler& h, engine::Vec2 p) {
    return engine::Vec2::Distance(h.GetTransform().Position().xy(), p) <= HoleMatchingTolerance();
}

/// Does the screw in `h` hold a plank that is still on the board?
bool Pins(const HoleHandler& h, const std::vector<engine::Vec2>& pinned) {
    return h.screw &&
           std::any_of(pinned.begin(), pinned.end(), [&h](engine::Vec2 p) { return Near(h, p); });
}

/// Would a screw driven into `h` pin a plank there? A push turns every joint registered at the
/// hole over: one that is off (a plank hole lies over the hole) pins its plank; one that is on
/// already holds its plank with no screw in the hole, and the push lets it go.
bool PinsWhenFilled(const HoleHandler& h) {
    return std::any_of(h.hingeJoints.begin(), h.hingeJoints.end(),
                       [](const auto& j) { return j && !j->Enabled() && OnBoardPlank(j.Get()); });
}

int PinningScrews(const PuzzleView& v) {
    const std::vector<engine::Vec2> pinned = PinnedPoints(v);
    return static_cast<int>(std::count_if(v.holes.begin(), v.holes.end(),
                                          [&](HoleHandler* h) { return h && Pins(*h, pinned); }));
}

bool Pinned(const BlockHandler& b) {
    return std::any_of(b.myJoints.begin(), b.myJoints.end(),
                       [](const auto& j) { return j && j->IsPinned(); });
}

/// Does the plank touch the screw (it rests on it)?
bool Touches(const BlockHandler& b, const ScrewHandler& s) {
    const auto* plank = b.Owner()->GetComponent<engine::Collider2D>();
    const auto* head = s.Owner()->GetComponent<engine::CircleCollider2D>();
    if (!plank || !head) return false;
    constexpr float kContactGap = 0.08f;
    constexpr int kSamples = 12;
    const engine::Vec2 c = s.GetTransform().Position().xy();
    const float r = head->Radius() + kContactGap;
    for (int i = 0; i < kSamples; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / kSamples;
        if (plank->OverlapPoint({c.x + r * std::cos(a), c.y + r * std::sin(a)})) return true;
    }
    return false;
}

/// No list of moves from here that wins is shorter: every screw that pins a plank has to move,
/// and so does at least one more when a plank that nothing pins is held up by a screw that
/// pins nothing (a screw parked under it).
int MovesLeftAtLeast(const PuzzleView& v) {
    const std::vector<engine::Vec2> pinned = PinnedPoints(v);
    int pins = 0;
    std::vector<const ScrewHandler*> parked;
    for (HoleHandler* h : v.holes) {
        if (!h || !h->screw) continue;
        if (Pins(*h, pinned)) {
            ++pins;
        } else {
            parked.push_back(h->screw.Get());
        }
    }
    for (BlockHandler* b : v.planks) {
        if (!OnBoard(b) || Pinned(*b)) continue;
        const bool heldByParked = std::any_of(
            parked.begin(), parked.end(), [b](const ScrewHandler* s) { return Touches(*b, *s); });
        // Held by a pinning screw only: moving that one, already counted, lets it go.
        if (heldByParked) return pins + 1;
    }
    if (pins == 0 && std::any_of(v.planks.begin(), v.planks.end(), OnBoard)) return 1;
    return pins;
}

/// Holes with no screw where a plank is still pinned: each needs a screw driven into it, one per
/// move, so the moves left are at least this many too.
int OpenPins(const PuzzleView& v) {
    const std::vector<engine::Vec2> pinned = PinnedPoints(v);
    return static_cast<int>(std::count_if(v.holes.begin(), v.holes.end(), [&](HoleHandler* h) {
        return h && !h->screw && std::any_of(pinned.begin(), pinned.end(), [h](engine::Vec2 p) {
                   return Near(*h, p);
               });
    }));
}

/// The bound the search prunes with: every pinning screw must be pulled and every open pin
/// filled, one of each per move.
int SearchBound(const PuzzleView& v) {
    return std::max(MovesLeftAtLeast(v), OpenPins(v));
}

/// How many planks still on the board hang above `h`: a screw parked there may stop them
/// when they fall.
int PlanksAbove(const HoleHandler& h, const PuzzleView& v) {
    const engine::Vec3 at = h.GetTransform().Position();
    int n = 0;
    for (BlockHandler* b : v.planks) {
        if (!OnBoard(b) || b->dummyHoles.empty()) continue;
        float left = at.x + 1e9f, right = at.x - 1e9f, low = at.y + 1e9f;
        for (engine::Transform* t : b->dummyHoles) {
            const engine::Vec3 p = t->Position();
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            low = std::min(low, p.y);
        }
        constexpr float kMargin = 0.6f;
        if (at.x >= left - kMargin && at.x <= right + kMargin && at.y < low) ++n;
    }
    return n;
}

/// Would lifting the screw of `h` let a plank fall (it is that plank's last pin)?
bool FreesPlank(const HoleHandler& h, const PuzzleView& v) {
    for (BlockHandler* b : v.planks) {
        if (!OnBoard(b)) continue;
        int pins = 0;
        bool here = false;
        for (const auto& j : b->myJoints) {
            if (!j || !j->IsPinned() || j->ConnectedBody()) continue;
            ++pins;
            here = here || Near(h, j->ConnectedAnchor());
        }
        if (here && pins == 1) return true;
    }
    return false;
}

/// The board as the search sees it once the planks rest: which holes hold a screw (screws are
/// alike, except a locked one), and roughly where each plank still on the board lies. Two move
/// lists that reach the same key lead to the same puzzle.
std::string BoardKey(const PuzzleView& v) {
    std::string key;
    key.reserve(v.holes.size() + v.planks.size() * 12);
    for (HoleHandler* h : v.holes) {
        key += !h || !h->screw ? '.' : (h->screw->isLocked ? 'L' : 'o');
        // The joints switched on at the hole: a plank may hang there with no screw in it.
        if (h) {
            key += static_cast<char>(
                '0' + std::count_if(h->hingeJoints.begin(), h->hingeJoints.end(),
                                    [](const auto& j) { return j && j->Enabled(); }));
        }
    }
    key += '|';
    for (BlockHandler* b : v.planks) {
        if (!OnBoard(b)) {
            key += "x;";
            continue;
        }
        const engine::Vec3 p = b->GetTransform().Position();
        const float angle = b->GetTransform().Rotation().AngleZDeg();
        key += std::to_string(std::lround(p.x * 2)) + ',' + std::to_string(std::lround(p.y * 2)) +
               ',' + std::to_string(std::lround(angle / 20.0f)) + ';';
    }
    return key;
}

struct Candidate {
    MoveData move;
    /// The pinning screws after the move, as far as can be told before simulating it.
    int expectedPins = 0;
    /// Lower sorts first.
    int rank = 0;
};

/// Every legal-looking move from this board, the promising ones first.
std::vector<Candidate> Candidates(const PuzzleView& v, int pins) {
    std::vector<Candidate> out;
    const std::vector<engine::Vec2> pinned = PinnedPoints(v);
    for (std::size_t from = 0; from < v.holes.size(); ++from) {
        const HoleHandler* a = v.holes[from];
        if (!a || !a->screw || a->screw->isLocked) continue;
        const bool pinning = Pins(*a, pinned);
        const bool frees = pinning && FreesPlank(*a, v);
        for (std::size_t to = 0; to < v.holes.size(); ++to) {
            const HoleHandler* b = v.holes[to];
            if (to == from || !b || !b->isEmpty || b->isLocked || b->screw) continue;
            const bool pinsThere = PinsWhenFilled(*b);
            Candidate c{{static_cast<int>(from), static_cast<int>(to)}, pins, 0};
            c.expectedPins += (pinsThere ? 1 : 0) - (pinning ? 1 : 0);
            // A move that lets a plank fall opens the board most; parking a screw where it pins
            // nothing comes next; a screw moved into another plank last.
            // Among those, a hole with fewer planks above it is less likely to catch one.
            c.rank = ((c.expectedPins - pins) * 4 + (frees ? 0 : 1) + (pinsThere ? 2 : 0)) * 64 +
                     PlanksAbove(*b, v);
            out.push_back(c);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Candidate& x, const Candidate& y) { return x.rank < y.rank; });
    return out;
}

/// The part's scene, kept at the board some list of moves leads to.
class LivePart {
  public:
    LivePart(engine::Engine& eng, int level, LevelType part) : m_run(eng, level, part) {}

    /// Brings the scene to the board after `path`; false when one of its moves cannot be played.
    bool Reach(const std::vector<MoveData>& path) {
        const bool extends = !m_broken && m_played.size() <= path.size() &&
                             std::equal(m_played.begin(), m_played.end(), path.begin(),
                                        [](const MoveData& x, const MoveData& y) {
                                            return x.from == y.from && x.to == y.to;
                                        });
        if (!extends) {
            m_run.Restart();
            m_played.clear();
            m_broken = false;
        }
        for (std::size_t i = m_played.size(); i < path.size(); ++i) {
            if (!Play(path[i])) return false;
        }
        return true;
    }

    /// Plays one move and lets the planks settle; false when it cannot be played.
    bool Play(const MoveData& m) {
        ++m_movesSimulated;
        m_played.push_back(m);
        if (!PlayMoves(m_run.Driver(), {m}).empty()) {
            m_broken = true;
            return false;
        }
        return true;
    }

    /// After the last plank was let go: waits for the part to complete.
    bool AwaitWin() { return m_run.AwaitWin(); }
    double SecondsToWin() const { return m_run.SecondsToWin(); }
    int MovesSimulated() const { return m_movesSimulated; }

  private:
    PartRun m_run;
    std::vector<MoveData> m_played;
    bool m_broken = false;
    int m_movesSimulated = 0;
};

class Search {
  public:
    Search(LivePart& live, const SolveOptions& options) : m_live(live), m_options(options) {}

    /// Depth-first below `path` (the live scene is there), within `bound` moves in all.
    bool Below(std::vector<MoveData>& path, int bound) {
        const PuzzleView here = CurrentPuzzle();
        const std::vector<Candidate> candidates = Candidates(here, PinningScrews(here));
        const int g = static_cast<int>(path.size());
        for (const Candidate& c : candidates) {
            if (g + 1 + c.expectedPins > bound) continue;
            if (m_live.MovesSimulated() >= m_options.moveBudget) return false;
            if (!m_live.Reach(path)) return false;
            Report(g + 1, bound);
            if (!m_live.Play(c.move)) continue;
            path.push_back(c.move);
            const PuzzleView v = CurrentPuzzle();
            const int after = SearchBound(v);
            if (PinningScrews(v) == 0 && m_live.AwaitWin()) return true;
            if (g + 1 + after <= bound && FirstVisit(BoardKey(v), g + 1) && Below(path, bound)) {
                return true;
            }
            path.pop_back();
        }
        return false;
    }

    void NewBound() { m_seen.clear(); }

  private:
    bool FirstVisit(const std::string& key, int g) {
        auto [it, inserted] = m_seen.try_emplace(key, g);
        if (inserted) return true;
        if (it->second <= g) return false;
        it->second = g;
        return true;
    }

    void Report(int depth, int bound) {
        const int n = m_live.MovesSimulated() + 1;
        if (m_options.progress && m_options.progressEvery > 0 && n % m_options.progressEvery == 0) {
            m_options.progress({n, depth, bound});
        }
    }

    LivePart& m_live;
    const SolveOptions& m_options;
    std::unordered_map<std::string, int> m_seen;
};

}  // namespace

SolveResult SolvePart(engine::Engine& eng, int level, LevelType part, const SolveOptions& options) {
    SolveResult r;
    LivePart live(eng, level, part);
    const std::vector<MoveData>& prefix = options.prefix;
    if (!live.Reach(prefix)) {
        r.prefixPlayable = false;
        r.movesSimulated = live.MovesSimulated();
        return r;
    }
    const PuzzleView start = CurrentPuzzle();
    if (!start.Valid()) return r;
    const int first = static_cast<int>(prefix.size());
    if (!prefix.empty() && PinningScrews(start) == 0 && live.AwaitWin()) {
        r.found = true;
        r.moves = prefix;
        r.lowerBound = first;
        r.simulatedSeconds = live.SecondsToWin();
        r.movesSimulated = live.MovesSimulated();
        return r;
    }
    r.lowerBound = first + MovesLeftAtLeast(start);
    Search search(live, options);
    // Each screw moves at most a few times in any sensible solution; past that the budget ends
    // the search anyway.
    const int longest = r.lowerBound + static_cast<int>(start.screws.size()) + 2;
    for (int bound = first + SearchBound(start); bound <= longest; ++bound) {
        if (!live.Reach(prefix)) break;
        search.NewBound();
        std::vector<MoveData> path = prefix;
        if (search.Below(path, bound)) {
            r.found = true;
            r.moves = path;
            r.simulatedSeconds = live.SecondsToWin();
            break;
        }
        if (live.MovesSimulated() >= options.moveBudget) break;
    }
    r.movesSimulated = live.MovesSimulated();
    return r;
}

std::vector<MoveData> FirstMoves(engine::Engine& eng, int level, LevelType part) {
    LivePart live(eng, level, part);
    const PuzzleView start = CurrentPuzzle();
    std::vector<MoveData> moves;
    if (!start.Valid()) return moves;
    for (const Candidate& c : Candidates(start, PinningScrews(start))) moves.push_back(c.move);
    return moves;
}

int DeadEndFirstMoves(engine::Engine& eng, int level, LevelType part, const SolveOptions& options) {
    int deadEnds = 0;
    for (const MoveData& m : FirstMoves(eng, level, part)) {
        SolveOptions probe = options;
        probe.prefix = {m};
        const SolveResult r = SolvePart(eng, level, part, probe);
        if (r.prefixPlayable && !r.found) ++deadEnds;
    }
    return deadEnds;
}

}  // namespace game
