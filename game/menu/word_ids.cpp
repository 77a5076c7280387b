/*
 * Builds a lookup table from kWordIdTable at compile time and answers from it in both directions;
 * a list out of order or with a repeated name stops the build.
 */
#include "game/menu/word_ids.hpp"

#include <array>
#include <utility>

#include "engine/core/enum_names.hpp"

namespace game {
namespace {

// EnumNames is given (id, name) pairs, while WordIdEntry holds the name first, so the rows are
// copied over.
constexpr auto kWordIdNames = [] {
    std::array<std::pair<WordIDs, std::string_view>, kWordIdTable.size()> pairs{};
    for (std::size_t i = 0; i < kWordIdTable.size(); ++i)
        pairs[i] = {kWordIdTable[i].id, kWordIdTable[i].name};
    return engine::EnumNames<WordIDs, kWordIdTable.size()>(pairs, "");
}();

// Names are looked up by halving, which needs the list in increasing number.
static_assert(kWordIdNames.ValuesIncrease(),
              "keep PLANKFALL_WORD_IDS in increasing number, each number once");
static_assert(kWordIdNames.NamesUnique(), "a name appears twice in PLANKFALL_WORD_IDS");

}  // namespace

std::string_view WordIdName(WordIDs id) {
    return kWordIdNames.Name(id);
}

std::optional<WordIDs> WordIdFromName(std::string_view name) {
    return kWordIdNames.FromName(name);
}

}  // namespace game
