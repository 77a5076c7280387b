#include "game/menu/word_ids.hpp"

#include <algorithm>

namespace game {
namespace {

constexpr bool NumbersIncrease() {
    for (std::size_t i = 1; i < kWordIdTable.size(); ++i) {
        if (static_cast<int>(kWordIdTable[i - 1].id) >= static_cast<int>(kWordIdTable[i].id)) {
            return false;
        }
    }
    return true;
}

constexpr bool NamesUnique() {
    for (std::size_t i = 0; i < kWordIdTable.size(); ++i) {
        for (std::size_t j = i + 1; j < kWordIdTable.size(); ++j) {
            if (kWordIdTable[i].name == kWordIdTable[j].name) return false;
        }
    }
    return true;
}

// WordIdName() searches by number, which needs the list in increasing order.
static_assert(NumbersIncrease(), "keep PLANKFALL_WORD_IDS in increasing number, each number once");
static_assert(NamesUnique(), "a name appears twice in PLANKFALL_WORD_IDS");

}  // namespace

std::string_view WordIdName(WordIDs id) {
    const auto it = std::lower_bound(
        kWordIdTable.begin(), kWordIdTable.end(), id, [](const WordIdEntry& entry, WordIDs wanted) {
            return static_cast<int>(entry.id) < static_cast<int>(wanted);
        });
    return it != kWordIdTable.end() && it->id == id ? it->name : std::string_view{};
}

std::optional<WordIDs> WordIdFromName(std::string_view name) {
    for (const WordIdEntry& entry : kWordIdTable) {
        if (entry.name == name) return entry.id;
    }
    return std::nullopt;
}

}  // namespace game
