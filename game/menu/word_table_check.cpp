/*
 * Compares the loaded languages with the fixed code list and with the word id table, collecting a
 * message per mismatch instead of stopping at the first. An empty result means no mismatch was
 * found.
 */
#include "game/menu/word_table_check.hpp"

#include <algorithm>

#include "game/menu/word_ids.hpp"

namespace game {
namespace {

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// An empty text counts as blank too, since all_of is true for an empty range.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

std::vector<std::string> CheckWordTables(const engine::Localization& texts) {
    std::vector<std::string> problems;
    const auto& languages = texts.Languages();

    if (languages.size() != kLanguageCodes.size()) {
        problems.push_back("languages.json lists " + std::to_string(languages.size()) +
                           " languages; the language list has " +
                           std::to_string(kLanguageCodes.size()) + " positions");
    }
    // Stops at the end of the shorter list, as the size difference is already reported: 9
    // languages against 11 codes compares positions 0 to 8.
    for (std::size_t i = 0; i < std::min(languages.size(), kLanguageCodes.size()); ++i) {
        if (languages[i].code != kLanguageCodes[i]) {
            problems.push_back("languages.json position " + std::to_string(i) + " is " +
                               Quoted(languages[i].code) + "; that position selects " +
                               Quoted(kLanguageCodes[i]));
        }
    }

    for (std::size_t language = 0; language < languages.size(); ++language) {
        const std::string file = languages[language].code + ".json";
        for (const WordIdEntry& entry : kWordIdTable) {
            const auto text = texts.OwnText(language, entry.name);
            if (!text) {
                problems.push_back(file + ": no text for " + Quoted(entry.name));
            } else if (IsBlank(*text)) {
                problems.push_back(file + ": the text of " + Quoted(entry.name) + " is blank");
            }
        }
        // The reverse direction finds names the table does not know. A misspelled key can thus
        // give two messages: its real id lacks a text above, and the wrong spelling is named here.
        for (const std::string& idName : texts.IdNames(language)) {
            if (!WordIdFromName(idName)) {
                problems.push_back(file + ": " + Quoted(idName) + " is not a word id");
            }
        }
    }
    return problems;
}

}  // namespace game
