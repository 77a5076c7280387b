/*
 * Loads a folder of word tables, one per language, and looks texts up by id name. Load reads the
 * language list first, then one table for each listed code, and swaps both in only when everything
 * was valid. Languages and tables therefore share one index, which the current and fallback
 * positions also use. A lookup tries the current table, then the fallback, then gives back the id
 * name, and logs each gap once. The functions at the end give access to the shared instance.
 */
#include "engine/text/localization.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.hpp"
#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"
#include "engine/core/service_slot.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kLanguagesFile = "languages.json";

// The error_code overload does not throw on a file system error but returns false, so a path that
// cannot be examined is reported as missing.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string Quoted(std::string_view s) {
    std::string out = "\"";
    out += s;
    out += '"';
    return out;
}

// The names carry their article so that they fit straight into messages such as "not an array".
// The three number types share one name.
const char* KindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        default:
            return "not a JSON value";
    }
}

bool IsSafeCode(std::string_view code) {
    // The code becomes a file name inside the folder, so nothing that could leave it.
    if (code.empty() || code.size() > 32) return false;
    // "zh-Hant" passes, while "../en" fails at its first character. The explicit ranges keep the
    // test independent of the locale.
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// Expects out to be empty, because the search for repeated codes looks through it. On an error the
// entries accepted so far remain in out, so the caller must discard it.
std::string ReadLanguageList(const fs::path& folder, std::vector<LanguageInfo>& out) {
    const fs::path path = folder / kLanguagesFile;
    const std::string file = path.string();
    if (!Exists(path)) return file + ": missing from the folder";
    std::string error;
    const std::optional<json> read = ReadJsonFile(path, error);
    if (!read) return error;
    const json& list = *read;
    if (!list.is_array()) {
        return file + ": must hold an array of languages, not " + KindOf(list);
    }
    if (list.empty()) return file + ": lists no language";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string where = file + ": entry " + std::to_string(i);
        if (!entry.is_object()) {
            return where + ": must be an object with \"code\", \"english\" and \"native\", not " +
                   KindOf(entry);
        }
        LanguageInfo info;
        // Each name is paired with the field it fills, so all three are required and checked
        // alike. Other keys in the entry are ignored.
        for (const auto& [key, field] :
             {std::pair{"code", &info.code}, std::pair{"english", &info.englishName},
              std::pair{"native", &info.nativeName}}) {
            const auto it = entry.find(key);
            if (it == entry.end()) return where + ": has no " + Quoted(key);
            if (!it->is_string()) {
                return where + ": " + Quoted(key) + " is " + KindOf(*it) + ", not a string";
            }
            *field = it->get<std::string>();
        }
        if (!IsSafeCode(info.code)) {
            return where + ": code " + Quoted(info.code) +
                   " may hold only letters, digits, '-' and '_'";
        }
        // Compares with the entries accepted so far, so the later of two equal codes is the one
        // reported. The match is exact: "en" and "EN" count as different codes.
        const bool repeated = std::any_of(
            out.begin(), out.end(), [&](const LanguageInfo& l) { return l.code == info.code; });
        if (repeated) return where + ": code " + Quoted(info.code) + " is listed twice";
        out.push_back(std::move(info));
    }
    return {};
}

}  // namespace

std::string Localization::Load(const std::filesystem::path& folder) {
    std::vector<LanguageInfo> languages;
    if (std::string error = ReadLanguageList(folder, languages); !error.empty()) return error;

    // One table is added per language, in list order, and any failure returns, so tables[i]
    // belongs to languages[i] once the loop ends.
    std::vector<WordTable> tables;
    tables.reserve(languages.size());
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const fs::path path = folder / (languages[i].code + ".json");
        const std::string file = path.string();
        if (!Exists(path)) {
            return file + ": missing from the folder (" + std::string(kLanguagesFile) + " entry " +
                   std::to_string(i) + " lists " + Quoted(languages[i].code) + ")";
        }
        // A key given twice is a fault: the parser would keep one of the two texts silently.
        std::string error;
        const std::optional<json> read =
            ReadJsonFile(path, error, JsonReadOptions{.rejectDuplicateTopLevelKeys = true});
        if (!read) return error;
        const json& object = *read;
        if (!object.is_object()) {
            return file + ": must hold one object of id name to text, not " + KindOf(object);
        }
        // The map's std::less<> comparator lets later lookups search by string_view without
        // building a temporary string.
        WordTable table;
        for (const auto& [idName, value] : object.items()) {
            if (!value.is_string()) {
                return file + ": entry " + Quoted(idName) + " is " + KindOf(value) +
                       ", not a string";
            }
            table.emplace(idName, value.get<std::string>());
        }
        tables.push_back(std::move(table));
    }

    // Everything read: only now replace what this instance had.
    m_languages = std::move(languages);
    m_tables = std::move(tables);
    // Reset first, because the position from an earlier Load means nothing in the new list, which
    // may have no "en" at all. Codes are unique, so at most one entry matches.
    m_fallback = -1;
    for (std::size_t i = 0; i < m_languages.size(); ++i) {
        if (m_languages[i].code == kFallbackCode) m_fallback = static_cast<int>(i);
    }
    // Only the position is kept, not the language: with position 2 in use, a new list of three
    // keeps 2 whatever language is there now, while a list of two falls back to 0.
    if (m_current < 0 || static_cast<std::size_t>(m_current) >= m_languages.size()) m_current = 0;
    // Forgetting the old warnings lets gaps in the new tables be reported afresh.
    m_warned.clear();
    return {};
}

// A refused index leaves the current language as it was. Before the first successful Load the list
// is empty, so even 0 is refused.
bool Localization::SetLanguage(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_languages.size()) return false;
    m_current = index;
    return true;
}

// The pointer leads into m_tables, so it must not be kept across a Load that succeeds.
const Localization::WordTable* Localization::TableAt(std::size_t language) const {
    return language < m_tables.size() ? &m_tables[language] : nullptr;
}

std::string Localization::Text(std::string_view idName) {
    const WordTable* current = TableAt(static_cast<std::size_t>(m_current));
    // Load refuses an empty list, and Load and SetLanguage both keep m_current in range, so no
    // table here means nothing has been loaded yet.
    if (current == nullptr) {
        WarnOnce("", idName,
                 "text: no word tables are loaded; " + Quoted(idName) + " shows its id name");
        return std::string(idName);
    }
    // An entry with an empty text still counts as found and is returned as it is, without fallback
    // or warning.
    if (const auto it = current->find(idName); it != current->end()) return it->second;

    const std::string& code = m_languages[static_cast<std::size_t>(m_current)].code;
    // Skipped when the current language is itself the fallback, since that table was just
    // searched. If "zh" lacks "PlayID" and "en" holds "Play", the pair ("zh", "PlayID") is warned
    // about once and "Play" is returned.
    if (m_fallback >= 0 && m_fallback != m_current) {
        const WordTable& fallback = m_tables[static_cast<std::size_t>(m_fallback)];
        if (const auto it = fallback.find(idName); it != fallback.end()) {
            WarnOnce(
                code, idName,
                "text: " + Quoted(idName) + " is missing from " + code + ".json; using English");
            return it->second;
        }
    }
    // Reached when no table searched has the id. English is mentioned only if the fallback was
    // really searched, by the same condition as above.
    WarnOnce(code, idName,
             "text: " + Quoted(idName) + " is missing from " + code + ".json" +
                 (m_fallback >= 0 && m_fallback != m_current ? " and from English" : "") +
                 "; showing the id name");
    return std::string(idName);
}

void Localization::WarnOnce(std::string_view languageCode, std::string_view idName,
                            const std::string& message) {
    // emplace reports true only for a new pair, so the same id missing from another language still
    // gets its own warning. Callers build the message before this test, so a missing id costs that
    // work on every lookup.
    if (!m_warned.emplace(std::string(languageCode), std::string(idName)).second) return;
    LogWarning(message);
}

std::optional<std::string_view> Localization::OwnText(std::size_t language,
                                                      std::string_view idName) const {
    const WordTable* table = TableAt(language);
    if (table == nullptr) return std::nullopt;
    const auto it = table->find(idName);
    if (it == table->end()) return std::nullopt;
    // The view points into the stored table and not at a copy. An entry with an empty text gives
    // an empty view, which differs from the nullopt of a missing entry.
    return std::string_view(it->second);
}

std::vector<std::string> Localization::IdNames(std::size_t language) const {
    std::vector<std::string> names;
    if (const WordTable* table = TableAt(language)) {
        names.reserve(table->size());
        // A std::map iterates in key order, so the names come out sorted without a separate step.
        // The order is by character code, with capitals before small letters.
        for (const auto& entry : *table) names.push_back(entry.first);
    }
    return names;
}

namespace {

/// Without installed tables every lookup goes to an empty one.
ServiceSlot<Localization>& Slot() {
    return EngineLocal<ServiceSlot<Localization>>();
}

}  // namespace

// The slot is asked on each call, so callers should fetch the tables when they need them: a
// reference kept across SetTexts may still name the earlier instance.
Localization& Texts() { return Slot().Get(); }

void SetTexts(Localization* texts) { Slot().Install(texts); }

}  // namespace engine
