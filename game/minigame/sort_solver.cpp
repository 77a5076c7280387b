/*
 * Searches boards best first, each packed into a string key with one char per hole. The open queue
 * supplies the most promising board, the seen table keeps the cheapest known way to each board,
 * and every move improving on that table goes into both. When a sorted board is popped, the parent
 * links give the moves.
 */
#include "game/minigame/sort_solver.hpp"

#include <cstdint>
#include <queue>
#include <string>
#include <unordered_map>

namespace game::minigame {

namespace {

constexpr char kEmpty = -1;

using Key = std::string;

// Empty holes don't count. One move shifts one screw, so it lowers this count by at most one.
int Unsorted(const Key& k, const std::vector<Color>& holes) {
    int n = 0;
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (k[i] != kEmpty && k[i] != static_cast<char>(holes[i])) ++n;
    }
    return n;
}

struct Seen {
    int cost = 0;
    Key parent;
    SortMove move;
};

// With std::greater the queue pops the smallest f, and on a tie the larger g, which is the board
// nearer to the goal: f 5 with g 4 comes before f 5 with g 2.
struct Open {
    int f = 0;
    int g = 0;
    Key key;
    bool operator>(const Open& o) const { return f != o.f ? f > o.f : g < o.g; }
};

}  // namespace

// Empty holes pass, and entries beyond the shorter vector are not compared.
bool SortBoard::Sorted() const {
    for (std::size_t i = 0; i < holes.size() && i < contents.size(); ++i) {
        if (contents[i] && *contents[i] != holes[i]) return false;
    }
    return true;
}

SortResult ShortestSort(const SortBoard& start, long boardLimit) {
    SortResult result;
    const std::size_t n = start.holes.size();
    if (start.contents.size() != n) return result;
    // Every colour needs as many holes as it has screws, or no order of moves sorts the board.
    std::vector<int> need(kColorCount, 0);
    // Two yellow holes and one yellow screw give -1, which is fine; one yellow hole and two yellow
    // screws give +1, which ends the search before it starts.
    for (std::size_t i = 0; i < n; ++i) {
        need[static_cast<std::size_t>(start.holes[i])] -= 1;
        if (start.contents[i]) need[static_cast<std::size_t>(*start.contents[i])] += 1;
    }
    for (int c : need) {
        if (c > 0) return result;
    }
    Key first(n, kEmpty);
    for (std::size_t i = 0; i < n; ++i) {
        if (start.contents[i]) first[i] = static_cast<char>(*start.contents[i]);
    }
    std::unordered_map<Key, Seen> seen;
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    seen[first] = {0, {}, {}};
    open.push({Unsorted(first, start.holes), 0, first});
    while (!open.empty()) {
        Open top = open.top();
        open.pop();
        // A cheaper route found later pushes the board again without removing the old entry, so
        // the outdated one is dropped here.
        if (seen.at(top.key).cost < top.g) continue;
        if (Unsorted(top.key, start.holes) == 0) {
            std::vector<SortMove> moves;
            // Walks from the goal back to the start, inserting at the front to get playing order.
            // A start already sorted yields an empty list, which is distinct from no value.
            for (Key k = top.key; k != first;) {
                const Seen& s = seen.at(k);
                moves.insert(moves.begin(), s.move);
                k = s.parent;
            }
            result.moves = std::move(moves);
            result.boardsSeen = static_cast<long>(seen.size());
            return result;
        }
        for (std::size_t from = 0; from < n; ++from) {
            if (top.key[from] == kEmpty) continue;
            for (std::size_t to = 0; to < n; ++to) {
                if (top.key[to] != kEmpty) continue;
                Key next = top.key;
                next[to] = next[from];
                next[from] = kEmpty;
                const int g = top.g + 1;
                auto it = seen.find(next);
                if (it != seen.end() && it->second.cost <= g) continue;
                seen[next] = {g, top.key,
                              {static_cast<int>(from), static_cast<int>(to)}};
                // Braced initialisers run left to right, so the estimate reads the key before it
                // is moved away.
                open.push({g + Unsorted(next, start.holes), g, std::move(next)});
            }
        }
        // Checked once per expanded board, so boardsSeen can end above the limit.
        if (static_cast<long>(seen.size()) > boardLimit) {
            result.limitReached = true;
            break;
        }
    }
    result.boardsSeen = static_cast<long>(seen.size());
    return result;
}

}  // namespace game::minigame
